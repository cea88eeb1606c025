#pragma once
// The giant that feeds on inner force: every 30 points of inner-power damage it takes raise
// its defences and inner power and make it bigger, until 1200 points in all have been taken.
// Magic thrown objects of other sides are swallowed with a swirl.
#include "effects/passive/passive_skill.hpp"

class StatGrowthTrait : public PassiveSkill {
  public:
    static constexpr int kAbsorbEffect = 14;
    // Damage per growth step, and the total past which it grows no more.
    static constexpr int kStep = 30;
    static constexpr int kTotalCap = 1200;

    // Inner-power damage taken and not yet turned into growth.
    int pending = 0;
    // All inner-power damage taken.
    int total = 0;

    StatGrowthTrait() { interval = 1; }

    int OnDamageTaken(Unit& attacker, int amount, int hitFlags, AttackDistance distance,
                      Skill* skill) override;
    int OnThrowHit(Throw& thrown) override;
};
