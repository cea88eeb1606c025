#pragma once
// The fan's gust: about half of the fan's own strikes that land follow up with an inner-power
// blow of the owner's inner force, and throw the target when a draw beats its stability.
// Buildings stand in no gust.
#include "effects/passive/passive_skill.hpp"

class SkillFan : public PassiveSkill {
  public:
    static constexpr int kRollFrom = 51;
    // The gust around a thrown target in the library's effects.
    static constexpr int kGustEffect = 16;
    static constexpr float kGustTime = 2;
    // The follow-up blow's share of the owner's inner power, and the throw.
    static constexpr float kInnerShare = 0.8f;
    static constexpr float kThrowX = 20;
    static constexpr float kThrowY = 50;

    SkillFan() { interval = 1; }

    int OnAttack(Unit& target, int amount, int hitFlags, AttackDistance distance,
                 Skill* skill) override;
};
