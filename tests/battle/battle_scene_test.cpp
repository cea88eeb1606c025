// The shipped battle scene: every link of the controller and the HUD is set, its panels are
// laid out as panels, and the opening hands control over.
#include <gtest/gtest.h>

#include <set>

#include "battle/ui/base_layout.hpp"
#include "battle/ui/slmt_layout.hpp"
#include "battle/ui/virtual_joystick.hpp"
#include "battle_fixture.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/balance_config.hpp"
#include "core/game_state.hpp"
#include "core/player_data.hpp"
#include "core/unit.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace {

// Each test loads the shipped "battle" scene through the fixture and then reaches everything from
// BattleController::instance. The constructor marks the first guide as seen before a test body
// runs. What the hero wears is read from the PlayerData singleton, so tests that need certain
// items set them before the load. After that, Frames() moves the battle through its opening, and
// checks on control, weapons or panels come once enough frames have passed.
class BattleSceneTest : public battle_testing::BattleTest {
  protected:
    BattleSceneTest() { battle_testing::FirstGuideSeen(); }
};

TEST_F(BattleSceneTest, TheShippedSceneSetsEveryLink) {
    scene.Load("battle");
    BattleController* bc = BattleController::instance;
    ASSERT_NE(bc, nullptr);
    // The table copies each link's state as a bool when it is built, so it has to come after the
    // load and after the null check on bc.
    struct Link {
        const char* name;
        bool set;
    } const links[] = {
        {"btlUnit", bool(bc->btlUnit)},
        {"placeTr", bool(bc->placeTr)},
        {"unitTr", bool(bc->unitTr)},
        {"dropPointsTr", bool(bc->dropPointsTr)},
        {"mCamera", bool(bc->mCamera)},
        {"startUnit", bool(bc->startUnit)},
        {"startEffect", bool(bc->startEffect)},
        {"kcTr1", bool(bc->kcTr1)},
        {"kcTr2", bool(bc->kcTr2)},
        {"fa", bool(bc->fa)},
        {"wa", bool(bc->wa)},
        {"audioSource", bool(bc->audioSource)},
        {"coverManager", bool(bc->coverManager)},
        {"textHP", bool(bc->textHP)},
        {"textHdd", bool(bc->textHdd)},
        {"textAtk", bool(bc->textAtk)},
        {"textNl", bool(bc->textNl)},
        {"textWF", bool(bc->textWF)},
        {"textFF", bool(bc->textFF)},
        {"textCrt", bool(bc->textCrt)},
        {"textCrtS", bool(bc->textCrtS)},
        {"textEva", bool(bc->textEva)},
        {"textSpd", bool(bc->textSpd)},
        {"textJingjie", bool(bc->textJingjie)},
        {"textLingShi", bool(bc->textLingShi)},
        {"textLv", bool(bc->textLv)},
        {"textMsg", bool(bc->textMsg)},
        {"textToast", bool(bc->textToast)},
        {"textToastMain", bool(bc->textToastMain)},
        {"progressHp", bool(bc->progressHp)},
        {"progressHp2", bool(bc->progressHp2)},
        {"progressDun", bool(bc->progressDun)},
        {"progressExp", bool(bc->progressExp)},
        {"progressHKS", bool(bc->progressHKS)},
        {"skOpObj", bool(bc->skOpObj)},
        {"skOpObj2", bool(bc->skOpObj2)},
        {"bufferTip", bool(bc->bufferTip)},
        {"btnAAA", bool(bc->btnAAA)},
        {"btnChange", bool(bc->btnChange)},
        {"btnJump", bool(bc->btnJump)},
        {"btnBuffer", bool(bc->btnBuffer)},
        {"btnExit", bool(bc->btnExit)},
        {"hksBtn", bool(bc->hksBtn)},
        {"lvUpLayout", bool(bc->lvUpLayout)},
        {"hksLayout", bool(bc->hksLayout)},
        {"hksDesLayout", bool(bc->hksDesLayout)},
        {"slmtLayout", bool(bc->slmtLayout)},
        {"bufferLayout", bool(bc->bufferLayout)},
    };
    // EXPECT rather than ASSERT lets one run name every link that is unset instead of stopping at
    // the first.
    for (const Link& l : links) EXPECT_TRUE(l.set) << l.name << " is not set";
    // The size is checked first, because the loop below would pass without complaint on a list
    // that is too short.
    ASSERT_EQ(bc->texts.size(), 8u);
    for (std::size_t i = 0; i < bc->texts.size(); ++i)
        EXPECT_TRUE(bc->texts[i]) << "texts " << i << " is not set";
    EXPECT_FALSE(bc->wpobjs.empty());
    EXPECT_FALSE(bc->wpobjs2.empty());
    // A candidate for every weapon kind that is built, in both weapon lists.
    for (const auto* list : {&bc->wpobjs, &bc->wpobjs2}) {
        // A set ignores repeats, so two candidates of one kind are accepted, while a missing kind
        // or a kind outside the five fails the comparison.
        std::set<EquipmentKind> kinds;
        for (const auto& candidate : *list) {
            // These are ASSERTs because the next steps dereference the candidate and its weapon.
            ASSERT_TRUE(candidate);
            Weapon* w = BattleController::WeaponOf(candidate.get());
            ASSERT_NE(w, nullptr) << candidate->name() << " holds no weapon";
            kinds.insert(w->bwType);
        }
        EXPECT_EQ(kinds, (std::set<EquipmentKind>{EquipmentKind::jian, EquipmentKind::chui,
                                                  EquipmentKind::fu, EquipmentKind::shan,
                                                  EquipmentKind::dun}));
    }
    // The first unit is the battle unit; the gauge button pulses through its animator.
    EXPECT_EQ(bc->unitTr->children().front(), &bc->btlUnit->object());
    EXPECT_NE(bc->hksBtn->object().GetComponent<eng::Animator>(), nullptr);
    EXPECT_EQ(bc->progressHKS->type(), eng::UiImage::Type::Filled);
    EXPECT_NE(scene.Find("Battle/Canvas/Hud/Joystick")->GetComponent<VirtualJoystick>(), nullptr);
}

TEST_F(BattleSceneTest, TheOpeningOfTheShippedSceneEndsInControl) {
    // The item list has to be filled before the load, since the battle takes the worn weapon from
    // PlayerData when it starts.
    PlayerData::GetInstance()->InitItemList();  // the first run's sword
    scene.Load("battle");
    BattleController* bc = BattleController::instance;
    ASSERT_NE(bc, nullptr);
    // One frame is enough for the opening to take hold: the hero's parent object is switched off
    // and input is refused.
    Frames(1);
    EXPECT_FALSE(bc->canControl);
    EXPECT_FALSE(bc->unitTr->activeSelf());
    Frames(175);  // about 5 game seconds
    EXPECT_TRUE(bc->canControl);
    EXPECT_TRUE(bc->unitTr->activeSelf());
    EXPECT_EQ(bc->btlUnit->invincibleTime, 0);
    // At the pace noted above, 35 frames make about one game second, so the 1 + 175 + 120 = 296
    // frames run so far come to about 8.5, just past the 8 needed.
    Frames(120);  // the zoom-out is over by 8 game seconds
    EXPECT_FLOAT_EQ(bc->initSize, 3 * 3.0f);
    // The sword is in the hero's hand.
    ASSERT_NE(bc->mainWeapon.get(), nullptr);
    EXPECT_EQ(bc->mainWeapon->bwType, EquipmentKind::jian);
    // The controller and the unit each hold a reference to the weapon in hand, and both must name
    // the same object.
    EXPECT_EQ(bc->btlUnit->currentWeapon.get(), bc->mainWeapon.get());
    // activeInHierarchy also needs every parent to be active, so this would fail if the sword were
    // on but the unit's parent were still hidden.
    EXPECT_TRUE(bc->mainWeapon->object().activeInHierarchy());
    // The first run's gourd hovers beside the hero, bound to it.
    eng::Object* gourd = scene.Find("Battle/Accessories/Gourd");
    ASSERT_NE(gourd, nullptr);
    EXPECT_TRUE(gourd->activeSelf());
    Weapon* w = gourd->GetComponentInChildren<Weapon>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->bwType, EquipmentKind::hulu);
    EXPECT_EQ(w->mUnit.get(), bc->btlUnit.get());
    // The opening must leave no panel counted as open.
    EXPECT_EQ(GameState::openPanelCount, 0);
}

}  // namespace

namespace {

TEST_F(BattleSceneTest, EscapeOpensTheLeavePanelThatStaysUntilTheNextPress) {
    scene.Load("battle");
    BattleController* bc = BattleController::instance;
    ASSERT_NE(bc, nullptr);
    Frames(200);  // the opening is over
    ASSERT_TRUE(bc->canControl);
    // The key change goes in before NewFrame and the scene's frame runs last, so the components
    // see the press within the frame it belongs to.
    auto press = [this](bool down) {
        eng::Input::InjectKey(eng::Key::Escape, down);
        eng::Input::NewFrame();
        Frames(1);
    };
    press(true);
    // The panel comes after the controller in the scene, and does not take the same press.
    EXPECT_TRUE(bc->slmtLayout->object().activeSelf());
    // Game time stands still while the panel is open, yet frames still run, which is how the panel
    // can notice the second press.
    EXPECT_EQ(eng::Time::timeScale, 0);
    // The key must be released in between; while it is still held, another press(true) would not
    // be a new press.
    press(false);
    press(true);
    EXPECT_FALSE(bc->slmtLayout->object().activeSelf());
    // Closing brings back the battle's own speed from BalanceConfig, not a plain scale of 1.
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

}  // namespace

namespace {

// Every weapon kind the hub can put in either hand has a candidate in the shipped scene, and
// the candidate carries its kind's active skill.
TEST_F(BattleSceneTest, EveryWeaponKindHasACandidateWithItsArtInBothHands) {
    // The skill numbers run from 27 to 30 and then jump to 32, so each case spells out its pair
    // instead of counting on from the kind.
    struct Case {
        EquipmentKind kind;
        SkillKind art;
    } const cases[] = {
        {EquipmentKind::jian, SkillKind(27)}, {EquipmentKind::chui, SkillKind(28)},
        {EquipmentKind::fu, SkillKind(29)},   {EquipmentKind::dun, SkillKind(30)},
        {EquipmentKind::shan, SkillKind(32)},
    };
    for (const Case& c : cases) {
        // Adds the kind's number to any failure in this pass, since the same checks run for all
        // five kinds.
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto data = PlayerData::GetInstance();
        // Both hands get the same kind but different qualities, 2 and 1, so the level checks below
        // can tell the two weapons apart. The items are replaced before the load, as the battle
        // equips what it finds at its start.
        data->mainWeapon = data->CreateItem(2, c.kind);
        data->secondWeapon = data->CreateItem(1, c.kind);
        scene.Load("battle");
        // The controller is looked up again after each load; a pointer kept from the previous pass
        // would belong to the scene loaded before.
        BattleController* bc = BattleController::instance;
        ASSERT_NE(bc, nullptr);
        Frames(200);  // the opening is over and the weapons are in hand
        Weapon* main = bc->mainWeapon.get();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->bwType, c.kind);
        EXPECT_EQ(main->actSkType, c.art);
        EXPECT_EQ(main->lv, 2);
        Weapon* second = bc->btlUnit->weapon2.get();
        ASSERT_NE(second, nullptr);
        // With one kind in both hands, the second weapon must come from its own candidate and not
        // be the main weapon handed out twice.
        EXPECT_NE(second, main);
        EXPECT_EQ(second->bwType, c.kind);
        EXPECT_EQ(second->actSkType, c.art);
        EXPECT_EQ(second->lv, 1);
    }
}

}  // namespace
