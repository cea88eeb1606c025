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
    // The volley of each interval; empty until the thrown objects and fields it sends exist.
    void OnTick() override;
};
