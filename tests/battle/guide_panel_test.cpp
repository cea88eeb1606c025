// The battle's guide: two steps, each shown once a battle unless dismissed for good, pausing
// the game and taking control while shown.
#include "battle/ui/guide_panel.hpp"

#include <gtest/gtest.h>

#include "core/text_table.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/prefs.hpp"
#include "guide_fixture.hpp"

using battle_testing::GuideTest;

namespace {

// Checks each step through what the player would notice: whether it is visible, whether the game
// is paused and whether control is taken. Stored preferences decide what happens in later battles,
// flags in the panel what happens in this one.
class GuidePanelTest : public GuideTest {
  protected:
    // The boss countdown calls step 1 in every frame it runs.
    void Countdown(int frames) {
        // The call comes before the frame, as it would from a running countdown, so Countdown(1)
        // is enough to bring the step up.
        for (int i = 0; i < frames; ++i) {
            guide->ShowFirstGuide();
            Frames(1);
        }
    }
    bool StepShown(const eng::Handle<eng::Object>& step) const {
        // activeSelf is the step's own flag and says nothing about the hidden panel around it, so
        // the panel is asked as well.
        return guide->shown() && step->activeSelf();
    }
};

}  // namespace

// With the preference stored, the request has to end before anything changes: firstShown stays
// false and neither the speed nor the control is touched, even after 30 calls.
TEST_F(GuidePanelTest, AStoredFirstFlagKeepsStepOneAway) {
    eng::Prefs::SetInt(GuidePanel::kFirstDoneKey, 1);
    Countdown(30);
    EXPECT_FALSE(guide->shown());
    EXPECT_FALSE(guide->firstShown);
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(battle->canControl);
}

TEST_F(GuidePanelTest, StepOneShowsOnceDuringTheCountdownAroundItsTarget) {
    Countdown(1);
    ASSERT_TRUE(guide->shown());
    EXPECT_TRUE(StepShown(guide->obj1));
    EXPECT_FALSE(guide->obj2->activeSelf());
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(battle->canControl);
    // The hole is cut around the countdown, in the overlay's space (full screen, centred pivot).
    UIHollowOutImage& overlay = *guide->hollowImage;
    EXPECT_EQ(overlay.inner_trans.get(), countdown);
    // The countdown covers 520 to 760 by 630 to 690 on the canvas. Taking off the overlay's
    // middle, 640 and 360, gives a hole from (-120, 270) to (120, 330).
    EXPECT_EQ(overlay.holeMin(), (eng::Vec2{520 - 640, 630 - 360}));
    EXPECT_EQ(overlay.holeMax(), (eng::Vec2{760 - 640, 690 - 360}));
    EXPECT_EQ(overlay.Mesh().indices.size(), 32u * 3);
    // The countdown goes on calling; the step neither shows again nor rebuilds its overlay.
    const int built = overlay.rebuildCount();
    Countdown(10);
    EXPECT_EQ(overlay.rebuildCount(), built);
    // With nothing stored, only the panel's memory of having shown the step can keep it away for
    // the next 30 calls.
    guide->OnRightClicked();  // hidden without storing anything, as step 2's "got it" does
    Countdown(30);
    EXPECT_FALSE(guide->shown());
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(battle->canControl);
}

// Sizes differ by language because the English texts are longer: 22 drops to 16 for the texts and
// to 14 for the left button.
TEST_F(GuidePanelTest, ItsTextsAndCaptionsComeFromTheTablesInTheLanguagesSizes) {
    struct Case {
        int language;
        int textSize, leftSize;
    } cases[] = {{0, 22, 22}, {1, 16, 14}};
    for (const auto& c : cases) {
        TextTable::languageIndex = c.language;
        // The language has to be set before the panel is built, since the panel fills in its texts
        // then. Showing the step before any frame has run checks that they do not wait for a first
        // update.
        guide = &Build();  // a new battle: its panel sets its texts before its first frame
        guide->ShowSecondGuide();
        Frames(1);
        EXPECT_EQ(guide->textXW->text(), TextTable::GetText("guide_skill_gauge"));
        EXPECT_EQ(guide->texBS->text(), TextTable::GetText("guide_boss_countdown"));
        EXPECT_EQ(guide->textXW->fontSize(), c.textSize);
        EXPECT_EQ(guide->texBS->fontSize(), c.textSize);
        EXPECT_EQ(Label(guide->btnXWL.get()).text(), TextTable::Translate("不再提示"));
        EXPECT_EQ(Label(guide->btnXWL.get()).fontSize(), c.leftSize);
        EXPECT_EQ(Label(guide->btnXWR.get()).text(), TextTable::Translate("知道了"));
        EXPECT_EQ(Label(guide->btnBS.get()).text(), Label(guide->btnXWR.get()).text());
        EXPECT_EQ(Label(guide->btnBS.get()).fontSize(), 24);  // left as it was
        // Closes the step so that its pause is given back before the next language's panel is
        // built.
        guide->btnXWR->Click();
    }
    // The loop leaves the second language and its panel in place, so the literal pins the English
    // caption itself, where the lines above only compare two lookups.
    EXPECT_EQ(Label(guide->btnXWR.get()).text(), "Got it");
}

// Closing a tip with the right button means seen, not unwanted, so it lasts for this battle only.
TEST_F(GuidePanelTest, GotItOnStepTwoStoresNothing) {
    guide->ShowSecondGuide();
    Frames(1);
    EXPECT_TRUE(StepShown(guide->obj2));
    EXPECT_FALSE(guide->obj1->activeSelf());
    EXPECT_EQ(guide->hollowImage->inner_trans.get(), gauge);
    guide->btnXWR->Click();
    EXPECT_FALSE(guide->shown());
    // The fallback of -1 tells a key that was never written from one stored as 0.
    EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kSecondDoneKey, -1), -1);
    EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kFirstDoneKey, -1), -1);
    // A second pick-up in this battle shows nothing; the next battle shows the step again.
    guide->ShowSecondGuide();
    EXPECT_FALSE(guide->shown());
    // A new panel over the same preferences plays the part of the next battle. Its own memory
    // starts empty, so the step comes back.
    scene.Destroy(&guide->object());
    Frames(1);
    guide = &Build();
    guide->ShowSecondGuide();
    EXPECT_TRUE(StepShown(guide->obj2));
}

// The same caption means something else here: step 1 has a single button, and pressing it stores
// the flag for good.
TEST_F(GuidePanelTest, GotItOnStepOneDismissesItForGood) {
    Countdown(2);
    guide->btnBS->Click();
    EXPECT_FALSE(guide->shown());
    EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kFirstDoneKey), 1);
    EXPECT_FALSE(Paused());
    // Reading the preferences again shows that the flag was really saved and was not just held in
    // memory.
    eng::Prefs::Reload();  // as after a restart
    scene.Destroy(&guide->object());
    Frames(1);
    guide = &Build();
    Countdown(5);
    EXPECT_FALSE(guide->shown());
    guide->ShowSecondGuide();  // the other step keeps its own flag
    EXPECT_TRUE(guide->shown());
}

// Calls the two answers' handlers directly, without pressing the buttons, to separate what they do
// from how they are wired.
TEST_F(GuidePanelTest, TheFirstAnswerKeepsTheGuidePausedTheSecondDismissesStepTwo) {
    guide->ShowSecondGuide();
    Frames(1);
    question->Open(true);  // step 2's question over the guide
    EXPECT_TRUE(question->object().activeSelf());
    // Two things hold the pause here, the question and the guide. Closing the question releases
    // only its own hold, so the game has to stay stopped.
    guide->CloseQuestion();
    EXPECT_FALSE(question->object().activeSelf());
    EXPECT_TRUE(guide->shown());
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(battle->canControl);
    EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kSecondDoneKey, -1), -1);
    // A few more frames show that nothing restores the speed late, in an update after the question
    // has closed.
    Frames(3);
    EXPECT_TRUE(Paused());

    question->Open(true);
    guide->DismissSecondGuide();
    EXPECT_FALSE(question->object().activeSelf());
    EXPECT_FALSE(guide->shown());
    EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kSecondDoneKey), 1);
    // The speed goes back to the battle's own value, not to a fixed 1, once the last holder of the
    // pause is gone.
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
    EXPECT_TRUE(battle->canControl);
    scene.Destroy(&guide->object());
    Frames(1);
    guide = &Build();
    guide->ShowSecondGuide();
    EXPECT_FALSE(guide->shown());
}

// Goes the whole way from the button press: the left button opens the question, its first answer
// cancels and its second dismisses the step for good.
TEST_F(GuidePanelTest, DontShowAgainAsksItsQuestionAndTheAnswersDoWhatTheySay) {
    struct Case {
        int language;
        const char *ask, *cancel, *yes;
    } cases[] = {{0, "以后不再提示？", "取消", "确定"},
                 {1, "Stop showing this tip?", "Cancel", "Yes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        TextTable::languageIndex = c.language;
        // The first language's pass ends with the flag stored as 1, which would keep the step from
        // showing in the second.
        eng::Prefs::DeleteKey(GuidePanel::kSecondDoneKey);
        // The captions are set when a panel is built, so each language needs a new one.
        scene.Destroy(&guide->object());
        Frames(1);
        guide = &Build();
        guide->ShowSecondGuide();
        Frames(1);
        guide->btnXWL->Click();
        ASSERT_TRUE(question->object().activeSelf());
        EXPECT_EQ(question->text->text(), c.ask);
        EXPECT_EQ(Label(&Answer(0)).text(), c.cancel);
        EXPECT_TRUE(Answer(1).object().activeSelf());
        EXPECT_EQ(Label(&Answer(1)).text(), c.yes);
        EXPECT_TRUE(Paused());
        EXPECT_FALSE(battle->canControl);

        Answer(0).Click();  // cancel: the question goes, the guide stays and holds the game
        EXPECT_FALSE(question->object().activeSelf());
        EXPECT_TRUE(StepShown(guide->obj2));
        EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kSecondDoneKey, -1), -1);
        Frames(3);
        EXPECT_TRUE(Paused());
        EXPECT_FALSE(battle->canControl);

        // Cancelling has to leave the question usable: the same button opens it again and the
        // other answer now takes effect.
        guide->btnXWL->Click();  // asked again, answered yes: gone for good
        ASSERT_TRUE(question->object().activeSelf());
        Answer(1).Click();
        EXPECT_FALSE(question->object().activeSelf());
        EXPECT_FALSE(guide->shown());
        EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kSecondDoneKey), 1);
        EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
        EXPECT_TRUE(battle->canControl);
        eng::Prefs::Reload();  // as after a restart
        scene.Destroy(&guide->object());
        Frames(1);
        guide = &Build();
        guide->ShowSecondGuide();
        EXPECT_FALSE(guide->shown());
    }
}

// Looks for the question in two places: the panel's own link first, then the scene-wide
// SelectLayout::instance.
TEST_F(GuidePanelTest, WithoutItsOwnQuestionLayoutItAsksTheScenesOneOrLeavesTheStepAsItIs) {
    // Cleared after the build, which had linked the fixture's question.
    guide->sltLayout = nullptr;
    SelectLayout::instance = question;
    guide->ShowSecondGuide();
    Frames(1);
    guide->btnXWL->Click();
    ASSERT_TRUE(question->object().activeSelf());
    Answer(1).Click();
    EXPECT_FALSE(question->object().activeSelf());
    EXPECT_FALSE(guide->shown());
    EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kSecondDoneKey), 1);

    // No question layout at all: the press does nothing and the step stays up to be closed.
    SelectLayout::instance = nullptr;
    // The first half stored the flag, so it has to be removed or the step would not show at all.
    eng::Prefs::DeleteKey(GuidePanel::kSecondDoneKey);
    scene.Destroy(&guide->object());
    Frames(1);
    guide = &Build();
    guide->sltLayout = nullptr;
    guide->ShowSecondGuide();
    Frames(1);
    guide->btnXWL->Click();
    EXPECT_TRUE(StepShown(guide->obj2));
    EXPECT_TRUE(Paused());
    // The right button needs no question, so it still closes the step and gives the speed back.
    guide->btnXWR->Click();
    EXPECT_FALSE(guide->shown());
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

// Control and speed follow different rules. Control returns as soon as the guide is hidden; the
// speed returns only when no panel is left that pauses the game.
TEST_F(GuidePanelTest, HiddenWhileALayoutShowsGivesControlBackButNotTheSpeed) {
    question->Open(true);
    ASSERT_TRUE(Paused());
    guide->ShowSecondGuide();
    Frames(1);
    EXPECT_FALSE(battle->canControl);
    guide->btnXWR->Click();
    // The question is still open at this point, so hiding the guide gives back control while the
    // game stays stopped.
    EXPECT_TRUE(battle->canControl);
    EXPECT_TRUE(Paused());
    question->Close();
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
    // And the other way round: a layout that closes under the shown guide leaves it paused.
    question->Open(true);
    // Now the guide opens second and closes last, so it is the guide's button that restores the
    // speed. Step 1 is used because step 2 has already been shown in this battle.
    guide->ShowFirstGuide();
    question->Close();
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(battle->canControl);
    guide->btnBS->Click();
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

// The count is static and so survives the scene. A leftover 1 would keep the next battle from ever
// reaching 0, and its first pausing panel could not give the speed back.
TEST_F(GuidePanelTest, ANewBattleStartsWithNoPausingPanelLeft) {
    guide->ShowFirstGuide();
    EXPECT_EQ(GameState::pausingPanelCount, 1);
    // Unloading runs no disable step; the next battle's controller starts the count afresh.
    scene.Clear();
    // After the clear, the fixture's other pointers refer to objects that are gone. Only the
    // battle is replaced, and nothing else is used afterwards.
    battle = &MakeBattle();
    EXPECT_EQ(GameState::pausingPanelCount, 0);
}

// Links the parts by path from the panel's own object: Step1/Text goes down into a child, while
// ../Target1 goes up to the parent and across to a sibling.
TEST_F(GuidePanelTest, ScenesLinkItsParts) {
    eng::Assets::AddTemplate("TplGuide", eng::Data::Parse(R"({"name": "Guide", "active": false,
        "components": [{"type": "UiRect"}, {"type": "GuidePanel", "obj1": "Step1", "obj2": "Step2",
            "panel1": "../Target1", "panel2": "../Target2", "hollowImage": "Dark", "textXW": "Step2/Text",
            "texBS": "Step1/Text", "btnXWL": "Step2/Left", "btnXWR": "Step2/Right", "btnBS": "Step1/Ok"}],
        "children": [{"name": "Dark", "components": [{"type": "UiRect"}, {"type": "UIHollowOutImage"}]},
            {"name": "Step1", "children": [{"name": "Text", "components": [{"type": "UiRect"}, {"type": "UiText"}]},
                {"name": "Ok", "components": [{"type": "UiRect"}, {"type": "UiButton"}]}]},
            {"name": "Step2", "children": [{"name": "Text", "components": [{"type": "UiRect"}, {"type": "UiText"}]},
                {"name": "Left", "components": [{"type": "UiRect"}, {"type": "UiButton"}]},
                {"name": "Right", "components": [{"type": "UiRect"}, {"type": "UiButton"}]}]}]})",
                                                         "TplGuide"));
    // The panel is nested in a HUD so that the ../ paths have something to find. Both templates
    // are registered before the HUD is instantiated.
    eng::Assets::AddTemplate("TplGuideHud", eng::Data::Parse(R"({"name": "Hud",
        "children": [{"name": "Target1", "components": [{"type": "UiRect"}]},
                     {"name": "Target2", "components": [{"type": "UiRect"}]},
                     {"template": "TplGuide"}]})", "TplGuideHud"));
    eng::Object* hud = scene.Instantiate("TplGuideHud", canvas);
    auto* g = hud->FindChild("Guide")->GetComponent<GuidePanel>();
    ASSERT_NE(g, nullptr);
    // The template has active set to false, so the panel is linked while hidden and must not show
    // itself on loading.
    EXPECT_FALSE(g->shown());
    EXPECT_EQ(g->panel1.get(), hud->FindChild("Target1")->GetComponent<eng::UiRect>());
    // These handles test true only when their path led to an object with the right component, so
    // one wrong path fails the check.
    EXPECT_TRUE(g->hollowImage && g->textXW && g->texBS && g->btnXWL && g->btnXWR && g->btnBS);
    EXPECT_EQ(g->obj2->name(), "Step2");
}
