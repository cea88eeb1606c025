#pragma once
// A flame hood around the owner that burns the enemies close by and holds back inner-power
// hits with a shield of hit points; while the shield lasts, its countdown stands still.
#include <vector>

#include "effects/passive/perk_skill.hpp"
#include "engine/core/lifetime.hpp"

class SkillEntity;

class MaxHpPerk : public PerkSkill {
  public:
    // Inner-power damage the hood can still absorb.
    int shield = 0;
    // The current hood.
    eng::Handle<SkillEntity> hood;

    MaxHpPerk();

    std::vector<int> LevelValues(int level) const override;
    // The volley of each interval; empty until the thrown objects and fields it sends exist.
    void OnTick() override;
};
