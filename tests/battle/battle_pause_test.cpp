// One pause rule for every panel the battle opens: the game stands still while any is shown,
// Escape closes only the top one, and the speed returns with the last.
#include <gtest/gtest.h>

#include "core/balance_config.hpp"
#include "core/game_state.hpp"
#include "engine/core/time.hpp"
#include "hero_battle_fixture.hpp"

namespace {

// Control is on so that keys reach the battle, and the speed is set by hand since a battle without
// its opening leaves the clock alone. The tests compare against that speed once the pause lifts.
class PauseTest : public battle_testing::HeroBattleTest {
  protected:
    PauseTest() {
        Build({.opening = false});
        eng::Time::timeScale = BalanceConfig::gameSpeed;
        bc->canControl = true;
        Step();
    }
};

TEST_F(PauseTest, TwoPanelsStackAndEscapeClosesOnlyTheTop) {
    Press(eng::Key::C, true);
    Press(eng::Key::C, false);
    bc->OpenLevelUpLayout();  // the level button acts under a panel
    BaseLayout& lower = *bc->bufferLayout;
    BaseLayout& upper = *bc->lvUpLayout;
    // openIndex is the panel's place in the stack, counted from 1; Escape closes the one with the
    // highest.
    EXPECT_EQ(lower.openIndex, 1);
    EXPECT_EQ(upper.openIndex, 2);
    Press(eng::Key::Escape, true);
    EXPECT_FALSE(Shown(&upper));
    EXPECT_TRUE(Shown(&lower));
    EXPECT_EQ(eng::Time::timeScale, 0);
    Press(eng::Key::Escape, false);
    Press(eng::Key::Escape, true);
    EXPECT_FALSE(Shown(&lower));
    EXPECT_FALSE(Shown(bc->slmtLayout.get()));  // the same press opens nothing under it
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

TEST_F(PauseTest, ClosingTheLowerOfTwoKeepsTheGameStill) {
    bc->OpenBufferLayout();
    bc->OpenLevelUpLayout();
    // Closed out of order: the count drops from 2 to 1, and the pause hangs on the count, not on
    // which panel went.
    bc->bufferLayout->Close();
    EXPECT_EQ(GameState::openPanelCount, 1);
    EXPECT_EQ(eng::Time::timeScale, 0);
    Step(10);
    EXPECT_EQ(eng::Time::timeScale, 0);
    bc->lvUpLayout->Close();
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

TEST_F(PauseTest, OpeningAShownPanelAgainChangesNothing) {
    bc->OpenBufferLayout();
    // If this were counted twice, one Close would leave the count at 1 and the game would stay
    // still with no panel shown.
    bc->OpenBufferLayout();
    EXPECT_EQ(GameState::openPanelCount, 1);
    EXPECT_EQ(bc->bufferLayout->openIndex, 1);
    bc->bufferLayout->Close();
    bc->OpenBufferLayout();
    EXPECT_EQ(GameState::openPanelCount, 1);
    EXPECT_EQ(eng::Time::timeScale, 0);
}

TEST_F(PauseTest, APausingPanelOutsideTheStackHoldsTheGameToo) {
    ++GameState::pausingPanelCount;
    bc->OpenBufferLayout();
    bc->bufferLayout->Close();
    EXPECT_EQ(eng::Time::timeScale, 0);
    --GameState::pausingPanelCount;
    // Changing the count by hand does not touch the time scale; ApplyPause works it out again from
    // the counts.
    GameState::ApplyPause();
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

// Unlike the level button, the exit button is held back while a panel is shown.
TEST_F(PauseTest, TheExitButtonOpensTheResultOnlyWithNoPanelShown) {
    bc->OpenBufferLayout();
    bc->OnExitClicked();
    EXPECT_FALSE(Shown(bc->slmtLayout.get()));
    bc->bufferLayout->Close();
    bc->OnExitClicked();
    EXPECT_TRUE(Shown(bc->slmtLayout.get()));
}

}  // namespace
