#pragma once
// The fan's tornado art: at the spell start a tornado rises below the caster, larger with the
// level, and travels the caster's way catching enemies and cutting their defences.
#include <string>

#include "skills/active_skill.hpp"

class SkillLJF : public ActiveSkill {
  public:
    static constexpr int kIcon = 15;
    static constexpr float kTravel = 80;
    static constexpr float kInvincible = 2;
    static constexpr const char* kSound = "tornado_wind";
    static constexpr const char* kDescriptionKey = "skill_ljf_desc";
    // The level labels of levels 1 to 4, and the label of any other level.
    static constexpr const char* kLevelLabelKeys[4] = {"skill_ljf_level_1", "skill_ljf_level_2",
                                                       "skill_ljf_level_3", "skill_ljf_level_4"};
    static constexpr const char* kDefaultLabel = "狂风";

    SkillLJF();

    // Always accepted: plays Spell2.
    bool BeginCast(Unit* castTarget) override;
    // Raises and sends off the tornado.
    void OnSpellStart() override;
    std::string GetDescription(int forLevel) override { return DescriptionFor(forLevel); }

    static std::string DescriptionFor(int level);
    static float DefenceCut(int level) { return static_cast<float>(level * 12 + 20) / 100.0f; }
    static float HoldSeconds(int level) { return static_cast<float>(level + 3); }
    static float SizeFactor(int level) { return 1 + 0.25f * static_cast<float>(level); }
};
