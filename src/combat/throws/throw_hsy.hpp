#pragma once
// The orbiting sword: circles its owner on a slowly widening circle for about three seconds
// of play, striking and knocking back every enemy it touches.
#include "combat/throws/throw.hpp"

class ThrowHSY : public Throw {
  public:
    // Scaled seconds since the launch.
    float lifeTime = 0;
    float radius = 1;
    // Radians per second of game time.
    float speed = 0.5f;
    // Set by the launcher when it cut the owner's damage taken to a fifth for the sword's
    // life; the sword gives the cut back once, however it goes.
    bool mianShangCut = false;

    // Starts circling; distance and speed are not used, and it takes no side.
    void LaunchStraight(Unit* launcher, float distance, float speed) override;
    void HitUnit(Unit& unit) override;

    void Update() override;
    void OnDestroy() override;

  private:
    void RestoreMianShang();
};
