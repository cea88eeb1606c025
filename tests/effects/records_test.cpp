// The defensive skill records a unit may carry.
#include <gtest/gtest.h>

#include "effects/buffs/scaling_buff.hpp"

TEST(ScalingBuffTest, TheEffectValueGrowsWithTheLevel) {
    ScalingBuff fresh;
    EXPECT_EQ(fresh.GetEffectValue(), 0);
    EXPECT_EQ(fresh.GetKindOffsetFrom6(), 0);
    EXPECT_EQ(fresh.GetKindOffsetFrom8(), 0);
    EXPECT_EQ(fresh.kind, SkillKind::None);
    ScalingBuff grown;
    grown.baseValue = 5;
    grown.level = 3;
    grown.valuePerLevel = 2;
    grown.chance = 15;
    grown.chanceStep = 4;
    // 5 + 3 × 2: the level multiplies the step and the base is added once.
    EXPECT_EQ(grown.GetEffectValue(), 11);
    // These two getters hand back chance and chanceStep as they stand; level 3 does not scale
    // them.
    EXPECT_EQ(grown.GetKindOffsetFrom6(), 15);
    EXPECT_EQ(grown.GetKindOffsetFrom8(), 4);
}
