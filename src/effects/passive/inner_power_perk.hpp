#pragma once
// A guardian qi that circles the owner and strikes the enemies it touches.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class InnerPowerPerk : public PerkSkill {
  public:
    InnerPowerPerk();

    std::vector<int> LevelValues(int level) const override;
    // The volley of each interval; empty until the thrown objects and fields it sends exist.
    void OnTick() override;
};
