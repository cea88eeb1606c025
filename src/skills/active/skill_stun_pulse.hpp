#pragma once
// The blast's small kin: a mark on the ground before the caster and a short stun, with no
// blow, on every unit of the enemy side close by.
#include "skills/active_skill.hpp"

class SkillStunPulse : public ActiveSkill {
  public:
    // The ground mark's place in the template library's effects.
    static constexpr int kMarkEffect = 18;
    static constexpr float kRadius = 20;
    static constexpr float kMarkLife = 2;

    // Always casts.
    bool BeginCast(Unit* castTarget) override;
    // The mark and the stun.
    void OnSpellStart() override;
};
