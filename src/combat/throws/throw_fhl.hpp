#pragma once
// The falling wheel: thrown up in a high arc to a point far below, spinning, striking every
// enemy it passes; the farther below its owner's height it strikes, the harder.
#include <memory>

#include "combat/throws/throw.hpp"

class ThrowFHL : public Throw {
  public:
    // The owner's height at the launch.
    float launchHeight = 0;
    std::unique_ptr<::Jump> wheelJump;

    ThrowFHL();
    ~ThrowFHL() override;

    void LaunchArc(Unit* launcher, eng::Vec3 point);
    // The end of the arc: the wheel is gone, without a blast.
    void OnWheelLanded(int status);
    // The blow's multiple of `damage` for a hit at height y.
    float DropFactor(float y) const;
    void HitUnit(Unit& unit) override;
    // A knock takes the wheel off its arc.
    void Back() override;
    // The arc moves it; it has no straight flight.
    void Update() override {}
};
