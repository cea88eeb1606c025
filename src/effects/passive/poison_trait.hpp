#pragma once
// The poisoner: four in ten of the owner's blows poison the target, the stronger the higher the
// trait's level. Every qualifying blow rolls, whatever it is credited to; the amount passes
// unchanged.
#include "effects/passive/passive_skill.hpp"

class PoisonTrait : public PassiveSkill {
  public:
    // A draw of 0..99 at or above this succeeds (39 in 100).
    static constexpr int kRollFrom = 61;

    PoisonTrait() { interval = 1; }

    int OnAttack(Unit& target, int amount, int hitFlags, AttackDistance distance,
                 Skill* skill) override;
};
