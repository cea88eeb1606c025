/*
 * Computes in integers, then converts: base 10, level 3 and 5 per level give 25.
 */
#include "effects/buffs/scaling_buff.hpp"

float ScalingBuff::GetEffectValue() const {
    return static_cast<float>(GetBaseValue() + level * valuePerLevel);
}
