#pragma once
// Flying blades: every few ticks, blades rise above the battle unit and strike up to four
// enemies close to it; a repeatable perk option adds blades to each volley.
#include <vector>

#include "effects/passive/perk_skill.hpp"
#include "engine/core/lifetime.hpp"

class Unit;

class ThrowBJFJPerk : public PerkSkill {
  public:
    // Enemies found for the current volley.
    std::vector<eng::Handle<Unit>> targets;

    ThrowBJFJPerk();

    std::vector<int> LevelValues(int level) const override;
    // Refills `targets`: the first four fair enemies within reach of the owner.
    void CollectTargets();
    // One volley at the enemies found; nothing when none is near.
    void OnTick() override;
};
