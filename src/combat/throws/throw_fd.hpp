#pragma once
// The flying knife: straight at a point at a steady speed; it strikes the first enemy it
// touches and cuts its outer defence, and vanishes silently near its point.
#include "combat/throws/throw.hpp"

class ThrowFD : public Throw {
  public:
    eng::Vec3 aimPoint{};

    void LaunchToward(Unit* launcher, eng::Vec3 point);
    // The knife's picture is never mirrored.
    void SetFaceLeft(bool left) override;
    void HitUnit(Unit& unit) override;
    void Update() override;
};
