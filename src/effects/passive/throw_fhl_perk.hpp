#pragma once
// Two wheels thrown in arcs to both sides that crash down on the ground below the owner.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class ThrowFHLPerk : public PerkSkill {
  public:
    ThrowFHLPerk();

    std::vector<int> LevelValues(int level) const override;
    // A falling wheel to each side.
    void OnTick() override;
};
