#pragma once
// Wind blades flying out to both sides; with its dodge perk, every dodge of the battle unit
// brings the next pair sooner.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class SpeedPerk : public PerkSkill {
  public:
    SpeedPerk();

    std::vector<int> LevelValues(int level) const override;
    // The dodge perk: `elapsed` moves on by the fraction of the interval.
    void AdvanceTimer(float fraction) override;
    // A sword to each side.
    void OnTick() override;
};
