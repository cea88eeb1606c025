// The stack of shown layouts (pause, Escape on the top one only, the speed coming back when
// the last one goes) and the two toasts of the battle.
#include <gtest/gtest.h>

#include "battle/battle_controller.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle_fixture.hpp"
#include "core/balance_config.hpp"
#include "core/game_state.hpp"
#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_text.hpp"

namespace {

// Drives BaseLayout objects built by hand on a bare canvas, with the real battle controller behind
// them. A shown layout takes the next number from GameState::openPanelCount as its openIndex, and
// Escape reaches the layout whose index equals the count. The speed is set to
// BalanceConfig::gameSpeed up front, so a test can tell a resumed game from a paused one at 0.
class LayoutTest : public battle_testing::BattleTest {
  protected:
    LayoutTest() {
        battle = &MakeBattle();
        eng::Time::timeScale = BalanceConfig::gameSpeed;
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<eng::UiCanvas>();
    }

    // A hidden layout, with a close button unless told otherwise.
    BaseLayout& Layout(const char* name, bool closeButton = true) {
        eng::Object* o = scene.CreateObject(name, canvas);
        // Switched off before the component goes on, so the layout starts hidden and Open() has a
        // real change to make.
        o->SetActive(false);
        auto& layout = o->AddComponent<BaseLayout>();
        layout.gameCtl = battle;
        if (closeButton) {
            eng::Object* b = scene.CreateObject("Close", o);
            b->AddComponent<eng::UiRect>();
            layout.btnClose = &b->AddComponent<eng::UiButton>();
        }
        return layout;
    }

    // Press and release both get a frame. Without the release the key would stay down, and a
    // second call could not count as a new press.
    void PressEscape() {
        eng::Input::InjectKey(eng::Key::Escape, true);
        eng::Input::NewFrame();
        Frames(1);
        eng::Input::InjectKey(eng::Key::Escape, false);
        eng::Input::NewFrame();
        Frames(1);
    }

    // The layout's own flag is enough here because the canvas above it stays active.
    static bool Shown(const BaseLayout& l) { return l.object().activeSelf(); }

    BattleController* battle = nullptr;
    eng::Object* canvas = nullptr;
};

// Indices 1 and 2 with a count of 2 make the upper layout the top. Closing it drops the count to
// 1, which now matches the lower layout, yet the same press must not close that one as well.
TEST_F(LayoutTest, EscapeClosesOnlyTheTopLayoutAndTheLastCloseResumes) {
    BaseLayout& lower = Layout("LevelUp");
    BaseLayout& upper = Layout("Tip");
    lower.Open(true);
    EXPECT_EQ(eng::Time::timeScale, 0);
    upper.Open(true);
    EXPECT_EQ(lower.openIndex, 1);
    EXPECT_EQ(upper.openIndex, 2);
    EXPECT_EQ(GameState::openPanelCount, 2);
    EXPECT_FALSE(lower.firstOpen);

    PressEscape();
    EXPECT_TRUE(Shown(lower));
    EXPECT_FALSE(Shown(upper));
    EXPECT_EQ(GameState::openPanelCount, 1);
    EXPECT_EQ(eng::Time::timeScale, 0);  // still paused under the level-up choice

    PressEscape();
    EXPECT_FALSE(Shown(lower));
    EXPECT_EQ(GameState::openPanelCount, 0);
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);

    PressEscape();  // nothing left to close
    EXPECT_EQ(GameState::openPanelCount, 0);
}

// The count falls from 2 to 1 while the upper layout keeps index 2, so the two no longer match and
// Escape passes it by. A direct Close() still works, brings the count to 0 and restores the speed.
TEST_F(LayoutTest, HidingTheLowerLayoutFirstLeavesTheUpperDeafToEscape) {
    BaseLayout& lower = Layout("LevelUp");
    BaseLayout& upper = Layout("Tip");
    lower.Open(true);
    upper.Open(true);
    lower.btnClose->Click();
    EXPECT_FALSE(Shown(lower));
    EXPECT_EQ(GameState::openPanelCount, 1);
    EXPECT_EQ(eng::Time::timeScale, 0);
    PressEscape();
    EXPECT_TRUE(Shown(upper));
    upper.Close();
    EXPECT_EQ(GameState::openPanelCount, 0);
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

TEST_F(LayoutTest, ShowingTwiceCountsOnceAndALayoutWithoutButtonIgnoresEscape) {
    BaseLayout& plain = Layout("Buffs", false);
    plain.Open(true);
    // If a second Open() counted again, the single Close() below would leave the count at 1 and
    // the game paused.
    plain.Open(true);
    EXPECT_EQ(GameState::openPanelCount, 1);
    EXPECT_EQ(plain.openIndex, 1);
    PressEscape();
    EXPECT_TRUE(Shown(plain));
    // Showing pauses even when the caller did not ask for it.
    plain.Close();
    BaseLayout& other = Layout("Other");
    other.Open(false);
    EXPECT_EQ(eng::Time::timeScale, 0);
}

// The count is static and outlives a battle. With a leftover 3, the first layout opened would get
// index 4 and the speed would not come back when it closed.
TEST_F(LayoutTest, ANewBattleStartsWithNoLayoutCounted) {
    GameState::openPanelCount = 3;
    scene.CreateObject("NextBattle")->AddComponent<BattleController>();
    EXPECT_EQ(GameState::openPanelCount, 0);
}

// Builds the two toast panels by hand and hands their labels to the battle controller. Showing a
// toast sets the label's text, then activates the label's parent at half scale, grows it to full
// size in about 1 s, holds it for 2 s and hides it. The frame counts in the tests follow from that
// at 60 frames a second.
class ToastTest : public battle_testing::BattleTest {
  protected:
    ToastTest() {
        battle = &MakeBattle();
        eng::Object* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<eng::UiCanvas>();
        for (auto [panelName, slot] : {std::pair{"Toast", &battle->textToast},
                                       std::pair{"MainToast", &battle->textToastMain}}) {
            eng::Object* panel = scene.CreateObject(panelName, canvas);
            panel->AddComponent<eng::UiRect>();
            eng::Object* label = scene.CreateObject("Text", panel);
            label->AddComponent<eng::UiRect>();
            *slot = &label->AddComponent<eng::UiText>();
            panel->SetActive(false);
        }
        Frames(1);
    }
    // The toast code scales and hides the parent, not the label, so the tests look there.
    eng::Object* Panel(eng::UiText* label) { return label->object().parent(); }
    BattleController* battle = nullptr;
};

TEST_F(ToastTest, TheSmallToastWrapsItsColourAndGoesAfterItsHold) {
    struct Case {
        ToastColor color;
        std::string want;
    } cases[] = {
        {ToastColor::Normal, "敌将来袭"},
        {ToastColor::Yellow, "<color=#ffd84a>敌将来袭</color>"},
        {ToastColor::Red, "<color=#ff4a3d>敌将来袭</color>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattleController::ToastMarkup("敌将来袭", c.color), c.want);

    eng::Object* panel = Panel(battle->textToast.get());
    battle->ShowToast("敌将来袭", ToastColor::Red);
    EXPECT_EQ(battle->textToast->text(), cases[2].want);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.5f);
    // One frame past the 60 of the growth, so the scale has settled at 1.
    Frames(61);
    EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-4);
    Frames(118);  // within the 2 s hold
    EXPECT_TRUE(panel->activeSelf());
    // 61 + 118 = 179 frames is just short of the 3 s total; four more make 183 and pass it.
    Frames(4);
    EXPECT_FALSE(panel->activeSelf());
}

// A new toast does not cancel the earlier one's timing. The second is shown at frame 120 and would
// last until about frame 300 alone, but the first chain hides the shared panel at about 180, so it
// is gone at 182.
TEST_F(ToastTest, ALaterToastRestartsTheGrowthButTheFirstChainStillHides) {
    eng::Object* panel = Panel(battle->textToast.get());
    battle->ShowToast("一", ToastColor::Normal);
    Frames(120);  // 2 s: the first toast is holding
    battle->ShowToast("二", ToastColor::Yellow);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.5f);
    Frames(62);  // the first chain's hold ends at 3 s
    EXPECT_FALSE(panel->activeSelf());
}

// Unlike the small toast, the text stays free of markup and the colour is set on the label itself.
TEST_F(ToastTest, TheMainToastTakesTheColourOnItsLabel) {
    eng::Color jade{0.2f, 0.8f, 0.5f, 1};
    battle->ShowMainToast("第二波", jade);
    eng::UiText* label = battle->textToastMain.get();
    EXPECT_EQ(label->text(), "第二波");
    EXPECT_EQ(label->color(), jade);
    eng::Object* panel = Panel(label);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.5f);
    Frames(200);
    EXPECT_FALSE(panel->activeSelf());
}

// With no label there is no parent panel to reach either, so the call has to return before
// touching one. Getting past it is the whole check.
TEST_F(ToastTest, AToastWithoutItsLabelIsSkipped) {
    battle->textToast.reset();
    battle->ShowToast("无处可显", ToastColor::Red);
    SUCCEED();
}

}  // namespace
