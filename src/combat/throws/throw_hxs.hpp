#pragma once
// The returning wheel: spins along an ellipse whose centre drifts away from its owner for a
// set distance, then flies straight back and ends at the owner, telling its launcher. Each hit
// makes it bigger and its hits stronger, and may slow it.
#include <functional>

#include "combat/throws/throw.hpp"

class ThrowHXS : public Throw {
  public:
    using OnHXSCallBack = std::function<void()>;

    // Multiple of `damage` in each hit; 0.1 more per hit.
    float damageFactor = 1;
    // Set by the launcher; the wheel does not read it.
    float zlPower = 0;
    // Slow-down per hit, units per second.
    float jiansu = 0;
    eng::Vec3 startScale{};
    // Added to each axis of the starting scale; 0.1 more per hit.
    float growth = 0;
    float launchSpeed = 0;
    // The ellipse's horizontal half-axis; the vertical one is 1.5 times it.
    float ellipseRadius = 4;
    // Radians per second along the ellipse.
    float angularSpeed = 5;
    eng::Vec2 centre{};
    // Scaled seconds of the outward run.
    float elapsed = 0;
    bool returning = false;
    // Template setting; the wheel does not read it.
    int spd = 0;
    // Called once, when the wheel ends at its owner or is dispelled.
    OnHXSCallBack callback;

    // The sign of the speed picks the direction.
    void LaunchStraight(Unit* launcher, float distance, float speed) override;
    void HitUnit(Unit& unit) override;
    void Dispel() override;

    void Update() override;
    // Neither a knock nor the flight's state stops its blows.
    void OnTriggerEnter(eng::Collider* other) override;
    // Removed some other way: the launcher is still told, once (not while the scene unloads).
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    void Slow();
    // Gone, with the launcher told once.
    void End();
    bool ended_ = false;
};
