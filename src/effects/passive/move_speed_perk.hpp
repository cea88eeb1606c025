#pragma once
// Two spinning wheels sent out to both sides that pull at the enemies they pass; with its
// perk bit they also hurry the owner along while one of them lives.
#include <vector>

#include "effects/passive/perk_skill.hpp"

class MoveSpeedPerk : public PerkSkill {
  public:
    // Wheels launched and not yet ended.
    int liveWheels = 0;
    // The perk's move-speed bonus is on the owner.
    bool bonusAdded = false;

    MoveSpeedPerk();

    std::vector<int> LevelValues(int level) const override;
    // A wheel to each side; with its upgrade the owner is faster while one flies.
    void OnTick() override;
    // The wheels' end callbacks; each ends its wheel's share.
    void OnLeftWheelEnd();
    void OnRightWheelEnd();
    void OnWheelEnd();
};
