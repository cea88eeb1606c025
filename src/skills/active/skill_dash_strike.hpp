#pragma once
// A boss's dash strike: after its spell it dashes at its target with a large speed bonus,
// riding a dash entity that hits whatever enemy it touches and gives the boss back its walk
// when it ends.
#include "skills/active_skill.hpp"

class SkillDashStrike : public ActiveSkill {
  public:
    static constexpr float kDamageShare = 0.5f;
    static constexpr float kDashTime = 10;
    static constexpr const char* kSound = "whoosh";

    SkillDashStrike();

    // Needs a target.
    bool BeginCast(Unit* castTarget) override;
    // The cast ends and the dash begins.
    void OnSpellStart() override;
};
