#pragma once
// Six knives fanned out to both sides of the owner.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class FlyingKnifePerk : public PerkSkill {
  public:
    // How far each knife is aimed from the owner's quarter-height point.
    float knifeDistance = 40;

    FlyingKnifePerk();

    std::vector<int> LevelValues(int level) const override;
    // Six knives, three fanned to each side.
    void OnTick() override;
};
