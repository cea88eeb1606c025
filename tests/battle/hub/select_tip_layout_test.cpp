// The question and tip layouts, shared by the battle and the hub, and the leader marker item.
#include <gtest/gtest.h>

#include "battle/ui/leader_select_item.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "hub_fixture.hpp"

namespace {

// Checks the panels that stop the game for a message or a choice, and the marker shown for a
// leader. A panel sets the time scale to 0 when shown, and the game speed comes back only once the
// last open one is closed. Answering a question runs just the action given for that answer, and
// closing is left to that action. The shared instances are static pointers, which the battle
// controller sets to its own layouts when it is created.
class SelectTipTest : public hub_testing::HubTest {};

TEST_F(SelectTipTest, AnAnswerRunsItsActionOnlyAndAMissingSecondAnswerHidesItsButton) {
    Hub();
    SelectLayout& q = Question();
    int first = 0, second = 0;
    // An action is passed for the missing answer too; with no text for it the button is hidden, so
    // that action cannot be reached by a press.
    q.ShowSelect(
        "one?", "yes", std::nullopt, [&] { ++first; }, [&] { ++second; });
    EXPECT_TRUE(QuestionShown());
    EXPECT_EQ(eng::Time::timeScale, 0);
    EXPECT_FALSE(q.sltTr->Child(1)->activeSelf());
    EXPECT_EQ(q.sltTr->Child(0)->GetComponentInChildren<eng::UiText>()->text(), "yes");
    AnswerFirst();
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(QuestionShown());  // an action that does not close leaves it up, paused
    Frames(1);
    EXPECT_EQ(eng::Time::timeScale, 0);

    // Shown again without a close, so the button hidden by the first question has to come back.
    q.ShowSelect(
        "two?", "no", std::string("sure"), [&] { ++first; }, [&] { ++second; });
    ASSERT_TRUE(q.sltTr->Child(1)->activeSelf());
    EXPECT_EQ(q.sltTr->Child(1)->GetComponentInChildren<eng::UiText>()->text(), "sure");
    EXPECT_EQ(QuestionText(), "two?");
    AnswerSecond();
    EXPECT_EQ(second, 1);
    q.Close();
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

// A panel opened later takes a higher open index, and Escape closes the highest, so the game stays
// paused until the settings are closed too.
TEST_F(SelectTipTest, AQuestionOverAnotherLayoutStacksAndEscapeTakesItFirst) {
    UnitInfoPanel& hub = Hub();
    Press(hub.btnSetting);
    hub.AskQuit();
    EXPECT_GT(Question().openIndex, hub.stLayout->openIndex);
    PressEscape();
    EXPECT_FALSE(QuestionShown());
    EXPECT_TRUE(Shown(hub.stLayout.get()));
    EXPECT_EQ(eng::Time::timeScale, 0);
    PressEscape();
    EXPECT_FALSE(Shown(hub.stLayout.get()));
    EXPECT_FALSE(QuestionShown());  // one press, one panel: no quit question after it
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

TEST_F(SelectTipTest, ATipShowsItsMessagePausedAndItsButtonClosesIt) {
    Hub();
    EXPECT_EQ(TipLayout::instance, &Tip());
    EXPECT_EQ(SelectLayout::instance, &Question());
    Tip().ShowTip("hello");
    EXPECT_EQ(TipText(), "hello");
    EXPECT_EQ(eng::Time::timeScale, 0);
    CloseTip();
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

TEST_F(SelectTipTest, TheBattleSetsTheSceneInstancesToItsOwnLayouts) {
    eng::Object* root = scene.CreateObject("Battle");
    eng::Object* tipObject = scene.CreateObject("Tip", root);
    tipObject->SetActive(false);
    auto& tip = tipObject->AddComponent<TipLayout>();
    eng::Object* selectObject = scene.CreateObject("Select", root);
    selectObject->SetActive(false);
    auto& select = selectObject->AddComponent<SelectLayout>();
    eng::Object* battleObject = scene.CreateObject("Controller");
    // The controller is built inactive so that its creation waits until both layouts are assigned;
    // active from the start, it would come up with none.
    battleObject->SetActive(false);
    auto& battle = battleObject->AddComponent<BattleController>();
    battle.tipLayout = &tip;
    battle.sltLayout = &select;
    battleObject->SetActive(true);  // created now
    EXPECT_EQ(TipLayout::instance, &tip);
    EXPECT_EQ(SelectLayout::instance, &select);
}

TEST_F(SelectTipTest, TheLeaderMarkerShowsForOneFrameAndOptionButtonsShowIt) {
    eng::Object* marker = scene.CreateObject("Marker");
    // The item finds its marker by this tag and hides it by the end of its first frame, so the tag
    // must be set before that.
    marker->SetTag(LeaderSelectItem::kLeaderTag);
    eng::Object* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<eng::UiCanvas>();
    eng::Object* itemObject = scene.CreateObject("Item", canvas);
    itemObject->AddComponent<eng::UiRect>();
    auto& item = itemObject->AddComponent<LeaderSelectItem>();
    item.isLeader = true;
    Frames(1);
    EXPECT_EQ(item.marker.get(), marker);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(item.side, PlayerRegistry::GetInstance().GetPlayers().front().get());

    // One call keeps the marker up for a single frame, so it has to be repeated for as long as the
    // marker should stay.
    item.ShowMarker({});
    EXPECT_TRUE(marker->activeSelf());
    Frames(1);
    EXPECT_FALSE(marker->activeSelf());

    item.AddOptionButton(3);
    ASSERT_EQ(itemObject->children().size(), 1u);
    eng::Object* button = itemObject->children()[0];
    EXPECT_EQ(button->transform().localScale().x, 1.0f);
    button->GetComponent<eng::UiButton>()->Click();
    EXPECT_TRUE(marker->activeSelf());
    Frames(1);
    EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
