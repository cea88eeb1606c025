#pragma once
// A defensive skill record whose effect value grows with its level.
#include "effects/buffs/buff.hpp"

class ScalingBuff : public Buff {
  public:
    int valuePerLevel = 0;

    // Base value plus level × value per level.
    float GetEffectValue() const;
};
