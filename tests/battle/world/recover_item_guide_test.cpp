// The guide's second step comes with the pickups: the first one a battle collects shows it
// around the skill gauge, unless it was dismissed for good.
#include <gtest/gtest.h>

#include "battle/guide_fixture.hpp"
#include "battle/world/recover_item.hpp"
#include "engine/core/prefs.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "world_fixture.hpp"

namespace {

// Collects pickups in a small battle and checks what the guide's second step does to the game
// speed, the player's control and the stored preference. The constructor sets up hero, canvas,
// gauge and question, NewBattlesGuide builds the panel, and Pickup followed by Collect takes an
// item from its first frame to its arrival, which is when the step may appear. The time scale and
// the preferences outlive a panel, so one test can play through several battles.
class RecoverItemGuideTest : public world_testing::WorldTest {
  protected:
    RecoverItemGuideTest() {
        battle_testing::FirstGuideSeen();  // this battle's countdown runs: only the second step
        hero = &Body(0, 100, 100, "hero");
        MakeHero(*hero);
        battle->mCamera = camera;
        battle->canControl = true;
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<eng::UiCanvas>().SetReferenceResolution({1280, 720});
        gauge = battle_testing::GuideRect(scene, "Gauge", canvas, {1020, 230}, {130, 130});
        battle->hksBtn = &gauge->object().AddComponent<eng::UiButton>();
        question = &battle_testing::BuildQuestion(scene, canvas, battle);
        NewBattlesGuide();
        eng::Time::timeScale = BalanceConfig::gameSpeed;
    }
    // The next battle's guide panel: the preferences stay, what this battle showed goes.
    void NewBattlesGuide() {
        // On the constructor's call there is no panel yet. Later the frame after Destroy lets the
        // old panel go before its successor is built.
        if (guide) scene.Destroy(&guide->object());
        Frames(1);
        guide = &battle_testing::BuildGuide(scene, canvas, nullptr, gauge, question);
        battle->guidePanel = guide;
    }
    RecoverItem& Pickup(RecoverKind kind) {
        eng::Object* o = scene.CreateObject("pickup");
        o->transform().SetPosition({40, 0, 0});
        auto& pic = scene.CreateObject("Sprite", o)->AddComponent<eng::SpriteRenderer>();
        auto& item = o->AddComponent<RecoverItem>();
        item.sprite = &pic;
        item.rvType = kind;
        // Scripted before the first frame, which is when the roll is used. A hidden pickup ignores
        // the touch, so collected would stay false and Collect would report an arrival that did
        // not happen.
        eng::Random::Script({0.0});  // shown from its first frame
        Frames(1);
        eng::Random::ClearScript();
        return item;
    }
    // Touches it and lets it fly to the gauge, plus a frame for the player to look (a guide
    // shown by the arrival binds its buttons before its first frame); whether it arrived.
    bool Collect(RecoverItem& item) {
        item.OnEntityEnter(hero);
        // The flag is true during the flight and drops on arrival. The cap of 2000 frames turns a
        // flight that does not end into a result of false instead of a hang.
        for (int i = 0; i < 2000 && item.collected; ++i) Frames(1);
        Frames(1);
        return !item.collected;
    }
    bool StepTwoShown() const { return guide->shown() && guide->obj2->activeSelf(); }
    bool Paused() const { return eng::Time::timeScale == 0; }
    // The children of sltTr are the answers in order: 0 leaves step two up, 1 dismisses it for
    // good.
    eng::UiButton& Answer(std::size_t i) const {
        return *question->sltTr->Child(i)->GetComponent<eng::UiButton>();
    }

    Unit* hero = nullptr;
    eng::Object* canvas = nullptr;
    eng::UiRect* gauge = nullptr;
    SelectLayout* question = nullptr;
    GuidePanel* guide = nullptr;
};

}  // namespace

TEST_F(RecoverItemGuideTest, TheFirstPickupShowsStepTwoAroundTheGaugeAndHoldsTheGame) {
    for (RecoverKind kind : {RecoverKind::LingZhi, RecoverKind::TaoZi}) {
        SCOPED_TRACE(static_cast<int>(kind));
        RecoverItem& item = Pickup(kind);
        EXPECT_FALSE(guide->shown());
        ASSERT_TRUE(Collect(item));
        EXPECT_TRUE(StepTwoShown());
        EXPECT_FALSE(guide->obj1->activeSelf());
        EXPECT_EQ(guide->hollowImage->inner_trans.get(), gauge);
        EXPECT_TRUE(Paused());
        EXPECT_FALSE(battle->canControl);
        guide->btnXWR->Click();
        EXPECT_FALSE(guide->shown());
        EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
        EXPECT_TRUE(battle->canControl);
        // A panel shows step two once, so the second kind needs a fresh one to be the first pickup
        // again.
        NewBattlesGuide();
    }
}

TEST_F(RecoverItemGuideTest, GotItStoresNothingASecondPickupShowsNothingTheNextBattleShowsItAgain) {
    RecoverItem& first = Pickup(RecoverKind::LingZhi);
    RecoverItem& second = Pickup(RecoverKind::TaoZi);
    ASSERT_TRUE(Collect(first));
    ASSERT_TRUE(StepTwoShown());
    guide->btnXWR->Click();
    // -1 is the fallback for a missing key; getting it back shows that nothing was written, not
    // even a 0.
    EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kSecondDoneKey, -1), -1);
    ASSERT_TRUE(Collect(second));
    EXPECT_FALSE(guide->shown());
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(battle->canControl);

    NewBattlesGuide();
    RecoverItem& third = Pickup(RecoverKind::TaoZi);
    ASSERT_TRUE(Collect(third));
    EXPECT_TRUE(StepTwoShown());
}

TEST_F(RecoverItemGuideTest, TheFirstAnswerKeepsItPausedTheSecondEndsItForGood) {
    ASSERT_TRUE(Collect(Pickup(RecoverKind::LingZhi)));
    ASSERT_TRUE(StepTwoShown());
    guide->btnXWL->Click();
    ASSERT_TRUE(question->object().activeSelf());
    Answer(0).Click();
    EXPECT_FALSE(question->object().activeSelf());
    EXPECT_TRUE(StepTwoShown());
    // Gives the closed question a few frames in which it could wrongly set the game running under
    // the guide.
    Frames(3);
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(battle->canControl);

    guide->btnXWL->Click();
    Answer(1).Click();
    EXPECT_FALSE(guide->shown());
    EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kSecondDoneKey), 1);
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
    EXPECT_TRUE(battle->canControl);

    // Drops what is merely held in memory, so the next panel has to find the dismissal in the
    // stored preferences.
    eng::Prefs::Reload();  // as after a restart
    NewBattlesGuide();
    ASSERT_TRUE(Collect(Pickup(RecoverKind::TaoZi)));
    EXPECT_FALSE(guide->shown());
    EXPECT_FALSE(Paused());
}

TEST_F(RecoverItemGuideTest, HiddenUnderAnotherLayoutItGivesControlBackButNotTheSpeed) {
    ASSERT_TRUE(Collect(Pickup(RecoverKind::TaoZi)));
    ASSERT_TRUE(StepTwoShown());
    // Two layouts are now open. Closing the guide hands control back, but the speed returns when
    // the last layout closes, here the question.
    question->Open(true);  // a layout over the guide
    guide->btnXWR->Click();
    EXPECT_FALSE(guide->shown());
    EXPECT_TRUE(battle->canControl);
    EXPECT_TRUE(Paused());
    question->Close();
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

TEST_F(RecoverItemGuideTest, WithoutAGuidePanelAPickupOnlyDoesItsOwnWork) {
    scene.Destroy(&guide->object());
    Frames(1);
    // Nothing here resets guidePanel; the reference turns empty by itself once the panel is
    // destroyed, and a pickup has to cope with that.
    EXPECT_FALSE(battle->guidePanel);
    ASSERT_TRUE(Collect(Pickup(RecoverKind::LingZhi)));
    EXPECT_EQ(battle->hksVal, 10);
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(battle->canControl);
}
