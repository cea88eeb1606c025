#pragma once
// The axe's hot wheel art: at once, beside whatever the caster is doing, the caster turns into
// a steerable wheel for L + 4 seconds. One wheel at a time.
#include <string>

#include "engine/core/lifetime.hpp"
#include "skills/active_skill.hpp"

class HotWheel;

class SkillXFHL : public ActiveSkill {
  public:
    static constexpr int kIcon = 13;
    static constexpr const char* kDescriptionKey = "skill_xfhl_desc";

    // The caster's wheel while it runs.
    eng::Handle<HotWheel> wheel;

    SkillXFHL();

    // Refused while this caster's wheel, or the battle unit's, still runs; else the wheel
    // takes the caster.
    bool BeginCast(Unit* castTarget) override;
    std::string GetDescription(int forLevel) override { return DescriptionFor(forLevel); }

    static std::string DescriptionFor(int level);
    static float RunSeconds(int level) { return static_cast<float>(level + 4); }
};
