#pragma once
// The flying sword: straight along x for its distance, the way its launcher's speed points,
// through every enemy on its way, striking each for its fixed amount.
#include "combat/throws/throw.hpp"

class ThrowFJ : public Throw {
  public:
    // The sign of the speed picks the direction, whatever way the owner faces.
    void LaunchStraight(Unit* launcher, float distance, float speed) override;
    void HitUnit(Unit& unit) override;
    // A knocked-back sword leaves its flight to the knock's physics.
    void Update() override;
};
