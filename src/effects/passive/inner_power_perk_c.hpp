#pragma once
// A lightning storm called down in front of the owner; its perk bits make it bigger and add a
// second one behind.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class InnerPowerPerkC : public PerkSkill {
  public:
    InnerPowerPerkC();

    std::vector<int> LevelValues(int level) const override;
    // The volley of each interval; empty until the thrown objects and fields it sends exist.
    void OnTick() override;
};
