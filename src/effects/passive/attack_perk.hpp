#pragma once
// Iron caltrops scattered at the owner's feet for enemies to step on.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class AttackPerk : public PerkSkill {
  public:
    AttackPerk();

    std::vector<int> LevelValues(int level) const override;
    // Lays one trap at the owner's feet.
    void OnTick() override;
};
