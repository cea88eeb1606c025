#pragma once
// A lightning storm called down in front of the owner; its perk bits make it bigger and add a
// second one behind.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class InnerPowerPerkC : public PerkSkill {
  public:
    InnerPowerPerkC();

    std::vector<int> LevelValues(int level) const override;
    // A storm ahead of the owner, and one behind with the second upgrade.
    void OnTick() override;
    // (80 × level + 100) % of the owner's inner power.
    int StormDamage() const;
};
