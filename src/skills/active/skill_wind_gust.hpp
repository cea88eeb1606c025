#pragma once
// A gust released where the caster faces: enemies inside float and are blown along for 15 s.
// It needs no target and waits for a full energy gauge.
#include "skills/active_skill.hpp"

class SkillWindGust : public ActiveSkill {
  public:
    // The skill's text in the player's language.
    std::string GetDescription(int level) override;

    // Game seconds the gust stays.
    static constexpr float kLifetime = 15;
    static constexpr const char* kSound = "gust";

    // Always accepted: plays Spell.
    bool BeginCast(Unit* castTarget) override;
    // Releases the gust at half the caster's height.
    void OnSpellStart() override;
};
