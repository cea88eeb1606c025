#pragma once
// A thunderfire bomb buried at the owner's feet.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class InnerPowerPerkB : public PerkSkill {
  public:
    InnerPowerPerkB();

    std::vector<int> LevelValues(int level) const override;
    // The volley of each interval; empty until the thrown objects and fields it sends exist.
    void OnTick() override;
};
