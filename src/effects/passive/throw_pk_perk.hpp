#pragma once
// A palm blast driven forward through the enemies in its path, from the owner's inner power.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class ThrowPKPerk : public PerkSkill {
  public:
    ThrowPKPerk();

    std::vector<int> LevelValues(int level) const override;
    // A palm blast ahead; with the upgrades one behind too, and both twice as big.
    void OnTick() override;
};
