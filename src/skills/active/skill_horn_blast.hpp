#pragma once
// A horn blast blown from the caster toward a target: one heavy blow to every unit of another
// side it reaches.
#include "engine/core/math.hpp"
#include "skills/active_skill.hpp"

class SkillHornBlast : public ActiveSkill {
  public:
    static constexpr const char* kSound = "horn";

    // Where the caster and the target stood, recorded at the spell start and at the cast.
    eng::Vec3 casterPoint;
    eng::Vec3 targetPoint;

    SkillHornBlast();

    // The skill's text in the player's language.
    std::string GetDescription(int level) override;

    // Refuses a missing target; else records where it stands and plays Spell2.
    bool BeginCast(Unit* castTarget) override;
    // Blows the horn from the caster toward the recorded target point.
    void OnSpellStart() override;
};
