// The hub screen: the first run's record, the attribute labels, the modes and the Escape key.
#include <gtest/gtest.h>

#include "core/unit_attributes.hpp"
#include "hub_fixture.hpp"

namespace {

using hub_testing::HubTest;

// Plays the hub screen through its buttons and the Escape key, and compares labels, save text,
// clipboard and scene with what each press should leave. Tests that need more modes open start
// from HubWithModes, which goes through a real save and restart; the others start from a first
// run. State that outlives a hub, such as PlayerData and UnitInfoPanel::unit, is read through its
// owner, while references to a hub end with its scene.
class HubScreenTest : public HubTest {
  protected:
    // A save whose highest unlocked mode is `modes`, then a fresh start on it.
    UnitInfoPanel& HubWithModes(int modes) {
        // The first hub is started just to create the player's record, which is then changed and
        // saved. The second hub has to read the mode count from that save.
        Hub();
        PlayerData::GetInstance()->unlockedModes = modes;
        EXPECT_TRUE(PlayerData::GetInstance()->SaveRecords());
        Restart();
        return Hub();
    }
    // Reads the colour of the child image named by kButtonImage, not one on the button's own
    // object. The child and its image must exist, since neither lookup is checked.
    static eng::Color ImageColour(eng::UiButton* b) {
        return b->object()
            .FindChild(UnitInfoPanel::kButtonImage)
            ->GetComponent<eng::UiImage>()
            ->color();
    }
};

TEST_F(HubScreenTest, AFirstRunWearsSwordAndGourdWithTheirSumsAndWritesTheSave) {
    // No save may exist yet; otherwise the check after the hub's start would not prove that the
    // start wrote one.
    ASSERT_FALSE(SaveText().has_value());
    UnitInfoPanel& hub = Hub();
    auto data = PlayerData::GetInstance();
    // Stops the test here if an item is missing, because both pointers are dereferenced below.
    ASSERT_TRUE(data->mainWeapon && data->supportItem);
    EXPECT_EQ(data->mainWeapon->kind, EquipmentKind::jian);
    EXPECT_EQ(data->supportItem->kind, EquipmentKind::hulu);
    EXPECT_FALSE(data->secondWeapon);
    EXPECT_EQ(data->spiritStones, 1000);
    ASSERT_TRUE(SaveText().has_value());
    EXPECT_EQ(hub.textGemstone->text(), "1000");

    // The labels show the base record plus the two worn items' sums, and nothing else.
    auto expected = ConfigFactory::GetInstance().CreateUnitAttributes(ConfigFactory::kPlayerKey);
    // The expected sums are built apart from the hub: a new base record plus the two items. The
    // pointers are borrowed from data, which keeps the items alive.
    expected->equipment.AddStatsFrom(
        std::vector<const EquipmentItem*>{data->mainWeapon.get(), data->supportItem.get()});
    EXPECT_EQ(hub.textHP->text(), "气血：" + std::to_string(expected->GetMaxHp()));
    EXPECT_EQ(hub.textAtk->text(), "攻击：" + std::to_string(expected->GetAttack()));
    EXPECT_EQ(hub.textWC->text(),
              "外功穿透：" + std::to_string(expected->GetExternalPenetration()));
    EXPECT_EQ(hub.textCrt->text(), "暴击：" + std::to_string(expected->GetCritRate()) + "%");
    // Inner penetration and shield are compared on the hub's record itself instead of on a label.
    EXPECT_EQ(UnitInfoPanel::unit->GetInnerPenetration(), expected->GetInnerPenetration());
    EXPECT_EQ(UnitInfoPanel::unit->GetMaxShield(), expected->GetMaxShield());
    EXPECT_TRUE(Shown(hub.wpNone.get()));  // no second weapon
    EXPECT_EQ(hub.imageR->sprite(), "items/jian");
    EXPECT_EQ(hub.imageT->sprite(), "items/hulu");
    EXPECT_EQ(BalanceConfig::skillSlots, 6);

    // The second start reads the first one's save: the same items, the same labels.
    const std::string firstSave = *SaveText();
    const std::string hp = hub.textHP->text(), atk = hub.textAtk->text();
    Restart();
    UnitInfoPanel& again = Hub();
    // Equal text means that loading and starting again changed nothing in the record, not even the
    // order of the bag.
    EXPECT_EQ(*SaveText(), firstSave);
    EXPECT_EQ(again.textHP->text(), hp);
    EXPECT_EQ(again.textAtk->text(), atk);
}

TEST_F(HubScreenTest, LockedModesAreInertAndGreyTheLastOnesLockShowsOnTheExtraButton) {
    // With 1 as the highest unlocked mode, buttons 0 and 1 are open and 2 and 3 are locked. Button
    // 2 turns grey, but button 3 keeps its white image and btnWj carries the grey in its place.
    UnitInfoPanel& hub = HubWithModes(1);
    ASSERT_EQ(hub.ndBtns.size(), 4u);
    const eng::Color grey{130 / 255.0f, 130 / 255.0f, 130 / 255.0f, 1};
    EXPECT_EQ(ImageColour(hub.ndBtns[0].get()), eng::Color::White());
    EXPECT_EQ(ImageColour(hub.ndBtns[1].get()), eng::Color::White());
    EXPECT_EQ(ImageColour(hub.ndBtns[2].get()), grey);
    EXPECT_EQ(ImageColour(hub.ndBtns[3].get()), eng::Color::White());
    EXPECT_EQ(ImageColour(hub.btnWj.get()), grey);
    // The locked buttons are pressed first, since the open mode's press brings up the loading
    // screen and would hide whether they had done anything.
    Press(hub.ndBtns[2]);
    Press(hub.ndBtns[3]);
    Frames(1);
    EXPECT_FALSE(QuestionShown());
    EXPECT_FALSE(Shown(hub.jiaZaiObj.get()));
    Press(hub.ndBtns[1]);
    EXPECT_EQ(PlayerData::GetInstance()->gameMode, 1);
    EXPECT_TRUE(Shown(hub.jiaZaiObj.get()));
}

TEST_F(HubScreenTest, ModeZeroShowsTheHintOnceAndAsksForTheBattleTwoSecondsLater) {
    UnitInfoPanel& hub = Hub();
    Press(hub.ndBtns[0]);
    EXPECT_EQ(PlayerData::GetInstance()->gameMode, 0);
    EXPECT_TRUE(Shown(hub.jiaZaiObj.get()));
    const std::string first = hub.textProgress->text();
    EXPECT_NE(first.find(TextTable::GetText("hub_mode_hint")), std::string::npos);
    EXPECT_NE(first.find(TextTable::GetText("hub_loading_0")), std::string::npos);
    PressEscape();  // the loading screen takes no Escape: no quit question over it
    EXPECT_FALSE(QuestionShown());
    // Stops short of the two seconds, so the battle must not have been loaded yet.
    Frames(116);
    EXPECT_EQ(scene.loadedSceneName(), "hub");

    // Back in the hub in the same run (as after a battle), mode 0 again: no hint this time.
    scene.Load("hub");
    Frames(1);
    UnitInfoPanel& back = *UnitInfoPanel::instance;
    back.ChooseMode(0);
    // Compares the whole text, where the first visit searched for parts, so a hint left in front
    // or behind would fail.
    EXPECT_EQ(back.textProgress->text(), TextTable::GetText("hub_loading_0"));
    // Brackets the wait: two seconds are 120 frames at 60 a second, so the hub is still there
    // after 118 and the battle has come after 122.
    Frames(118);
    EXPECT_EQ(scene.loadedSceneName(), "hub");
    Frames(4);
    EXPECT_EQ(scene.loadedSceneName(), "battle");
    EXPECT_EQ(UnitInfoPanel::instance, nullptr);
    ASSERT_NE(BattleController::instance, nullptr);
    // The battle unit takes the hub's record.
    EXPECT_EQ(BattleController::instance->GetBattleUnitAttributes(), UnitInfoPanel::unit.get());
}

TEST_F(HubScreenTest, ALockedLookingModeAsksAndCopiesOnlyOnTheSecondAnswer) {
    // With 3 as the highest unlocked mode no button is locked, yet modes 2 and 3 ask a question
    // where mode 1 would start loading.
    UnitInfoPanel& hub = HubWithModes(3);
    // A known text in the clipboard shows whether an answer wrote to it.
    eng::Screen::SetClipboard("before");
    Press(hub.ndBtns[2]);
    EXPECT_EQ(PlayerData::GetInstance()->gameMode, 2);
    ASSERT_TRUE(QuestionShown());
    EXPECT_EQ(QuestionText(), TextTable::GetText("hub_ask_mode"));
    EXPECT_EQ(eng::Time::timeScale, 0);
    AnswerFirst();
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(eng::Screen::Clipboard(), "before");
    EXPECT_FALSE(Shown(hub.jiaZaiObj.get()));

    Press(hub.ndBtns[3]);
    ASSERT_TRUE(QuestionShown());
    AnswerSecond();
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(eng::Screen::Clipboard(), TextTable::GetText("hub_copy_text_1"));
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TipText(), TextTable::GetText("hub_tip_copied"));

    // The first tip has to go, or the last check would pass on it without btnCopy showing one.
    CloseTip();
    Press(hub.btnCopy);
    EXPECT_EQ(eng::Screen::Clipboard(), TextTable::GetText("hub_copy_text_0"));
    EXPECT_TRUE(TipShown());
}

TEST_F(HubScreenTest, EscapeHidesTheOpenGridWithoutSavingAndTakesNothingElse) {
    UnitInfoPanel& hub = Hub();
    const std::string saved = *SaveText();
    hub.OpenMainWeaponSlot();
    ASSERT_TRUE(hub.GridShown());
    PlayerData::GetInstance()->spiritStones = 5;  // a change only a save would write
    PressEscape();
    EXPECT_FALSE(hub.GridShown());
    EXPECT_FALSE(QuestionShown());
    // The stones were 1000 in the save and are 5 in memory, so a save made while the grid closed
    // would change this text.
    EXPECT_EQ(*SaveText(), saved);
}

TEST_F(HubScreenTest, EscapeOverATipClosesOnlyTheTip) {
    UnitInfoPanel& hub = Hub();
    hub.OpenMainWeaponSlot();
    hub.ShowTip("a notice");
    PressEscape();
    EXPECT_FALSE(TipShown());
    // One press closes one layer: the grid under the tip stays open and no quit question appears.
    EXPECT_TRUE(hub.GridShown());
    EXPECT_FALSE(QuestionShown());
    // With the tip gone, time runs at the game's speed again even though the grid is still open.
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

TEST_F(HubScreenTest, EscapeWithNothingOpenAsksBeforeQuitting) {
    UnitInfoPanel& hub = Hub();
    PressEscape();
    ASSERT_TRUE(QuestionShown());
    EXPECT_EQ(QuestionText(), TextTable::GetText("hub_ask_quit"));
    PressEscape();  // the question takes the next press itself
    EXPECT_FALSE(QuestionShown());
    EXPECT_FALSE(eng::Screen::QuitRequested());
    // The quit button leads to the same question as Escape. The first answer just closes it; the
    // second one requests the quit.
    Press(hub.btnOver);
    ASSERT_TRUE(QuestionShown());
    AnswerFirst();
    EXPECT_FALSE(eng::Screen::QuitRequested());
    Press(hub.btnOver);
    AnswerSecond();
    EXPECT_TRUE(eng::Screen::QuitRequested());
}

TEST_F(HubScreenTest, TheSettingsButtonOpensThePanelPaused) {
    UnitInfoPanel& hub = Hub();
    Press(hub.btnSetting);
    EXPECT_TRUE(Shown(hub.stLayout.get()));
    EXPECT_EQ(eng::Time::timeScale, 0);
    // The panel uses up this press, so closing it must not raise the quit question as well.
    PressEscape();
    EXPECT_FALSE(Shown(hub.stLayout.get()));
    EXPECT_FALSE(QuestionShown());
}

}  // namespace
