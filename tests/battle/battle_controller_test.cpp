// The battle controller as the battle's one instance, and its battle clock.
#include "battle/battle_controller.hpp"

#include <gtest/gtest.h>

#include "battle/ui/base_layout.hpp"
#include "battle_fixture.hpp"
#include "core/balance_config.hpp"
#include "engine/core/time.hpp"

namespace {

using BattleControllerTest = battle_testing::BattleTest;

TEST_F(BattleControllerTest, IsTheInstanceUntilDestroyed) {
    BattleController& battle = MakeBattle();
    EXPECT_EQ(BattleController::instance, &battle);
    EXPECT_EQ(battle.hjc, 1);
    EXPECT_FALSE(battle.canControl);
    EXPECT_EQ(battle.hksVal, 0);
    EXPECT_EQ(battle.GetPlace(0), nullptr);  // no places yet
    scene.Destroy(&battle.object());
    // The pointer is checked after a frame, which lets the destruction go through; a stale one
    // would reach the next battle.
    Frames(1);
    EXPECT_EQ(BattleController::instance, nullptr);
}

// 60 frames are one second, so at speed 1.8 the clock gains 1.8. The next 60 pass under the open
// layout and add nothing, and 30 more after Close add 0.9 to give 2.7. Nothing here sets the speed
// again: Close brings it back.
TEST_F(BattleControllerTest, TheBattleClockRunsAtTheGameSpeedAndStopsUnderALayout) {
    BattleController& battle = MakeBattle();
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    Frames(60);
    EXPECT_NEAR(battle.bianQing, 1.8f, 1e-3);
    eng::Object* panel = scene.CreateObject("Panel");
    panel->SetActive(false);
    auto& layout = panel->AddComponent<BaseLayout>();
    layout.Open(true);
    Frames(60);
    EXPECT_NEAR(battle.bianQing, 1.8f, 1e-3);
    layout.Close();
    Frames(30);
    EXPECT_NEAR(battle.bianQing, 2.7f, 1e-3);
}

}  // namespace
