#pragma once
// A palm blast driven forward through the enemies in its path, from the owner's inner power.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class ThrowPKPerk : public PerkSkill {
  public:
    ThrowPKPerk();

    std::vector<int> LevelValues(int level) const override;
    // The volley of each interval; empty until the thrown objects and fields it sends exist.
    void OnTick() override;
};
