#pragma once
// The shield's shove: the shield's own strikes push the target away from the owner and ignore
// half of its external defence. Buildings are not pushed, but the damage still rises.
#include "effects/passive/passive_skill.hpp"

class SkillDunChong : public PassiveSkill {
  public:
    static constexpr float kPushX = 25;
    static constexpr float kPushY = 15;
    // The share of the target's external defence added to the blow.
    static constexpr float kDefenceShare = 0.5f;

    SkillDunChong() { interval = 1; }

    int OnAttack(Unit& target, int amount, int hitFlags, AttackDistance distance,
                 Skill* skill) override;
};
