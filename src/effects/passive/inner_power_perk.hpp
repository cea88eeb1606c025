#pragma once
// A guardian qi that circles the owner and strikes the enemies it touches.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class InnerPowerPerk : public PerkSkill {
  public:
    InnerPowerPerk();

    std::vector<int> LevelValues(int level) const override;
    // A guard circling the owner; with its upgrade the owner takes a fifth while it lives.
    void OnTick() override;
};
