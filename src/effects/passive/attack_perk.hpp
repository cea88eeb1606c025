#pragma once
// Iron caltrops scattered at the owner's feet for enemies to step on.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class AttackPerk : public PerkSkill {
  public:
    AttackPerk();

    std::vector<int> LevelValues(int level) const override;
    // The volley of each interval; empty until the thrown objects and fields it sends exist.
    void OnTick() override;
};
