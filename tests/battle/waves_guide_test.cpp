// The boss countdown brings the guide's first step; the guide then holds the countdown.
#include <gtest/gtest.h>

#include "guide_fixture.hpp"

namespace {

class CountdownGuideTest : public battle_testing::GuideTest {};

TEST_F(CountdownGuideTest, TheFirstCountdownFrameShowsStepOneAndTheGuideHoldsTheCountdown) {
    battle->guidePanel = guide;
    Frames(1);  // the rest of a single frame
    EXPECT_FALSE(guide->shown());
    Frames(1);
    ASSERT_TRUE(guide->shown());
    EXPECT_TRUE(guide->obj1->activeSelf());
    const float left = battle->bossCountdown;
    Frames(60);
    EXPECT_EQ(battle->bossCountdown, left);
}

TEST_F(CountdownGuideTest, WithoutAGuideTheCountdownRunsOn) {
    Frames(2);
    const float left = battle->bossCountdown;
    Frames(60);
    EXPECT_LT(battle->bossCountdown, left);
}

}  // namespace
