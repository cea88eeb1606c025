#pragma once
// The bruiser: four in ten of the owner's blows leave the target vulnerable and knock it back.
// Every qualifying blow rolls, whatever it is credited to; the amount passes unchanged.
#include "effects/passive/passive_skill.hpp"

class StatusStateTrait : public PassiveSkill {
  public:
    // A draw of 0..99 at or above this succeeds (39 in 100).
    static constexpr int kRollFrom = 61;

    StatusStateTrait() { interval = 1; }

    int OnAttack(Unit& target, int amount, int hitFlags, AttackDistance distance,
                 Skill* skill) override;
};
