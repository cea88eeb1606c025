// The player's input in battle: the keyboard table, steering the hero left and right, the
// on-screen stick, battle keys held back under a panel, and the weapon-change lock-out.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/ui/virtual_joystick.hpp"
#include "combat/states/sd_walk_state.hpp"
#include "combat/states/skill_state.hpp"
#include "core/balance_config.hpp"
#include "core/game_state.hpp"
#include "core/text_table.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_joystick.hpp"
#include "hero_battle_fixture.hpp"
#include "skills/active_skill.hpp"
#include "skills/skill.hpp"

namespace {

using eng::Key;

// A cast that takes the hero over and hears the steering.
class SteeredCast : public ActiveSkill {
  public:
    std::vector<int> directions;
    // Runs the base class's start but ignores its answer, so the cast counts as begun whatever the
    // base decides.
    bool BeginCast(Unit* target) override {
        ActiveSkill::BeginCast(target);
        return true;
    }
    void OnDirectionInput(int direction) override { directions.push_back(direction); }
};

// A battle without its opening leaves the clock and the control flag as they are, so the
// constructor sets the speed and hands control to the player itself. The step lets the battle run
// a frame before a test sends input.
class InputTest : public battle_testing::HeroBattleTest {
  protected:
    InputTest() {
        Build({.opening = false});
        eng::Time::timeScale = BalanceConfig::gameSpeed;
        bc->canControl = true;
        Step();
    }
    bool Walking() const { return hero().GetFSM()->HasActiveState<SDWalkState>(); }
    // The side is read only while the walk is the active state, so one left over from an earlier
    // walk never counts.
    bool WalkingLeft() const { return Walking() && hero().GetFSM()->mSDWalkState->left; }
    Unit& hero() const { return *bc->btlUnit.get(); }

    VirtualJoystick& Stick() {
        eng::Object* o = scene.CreateObject("Stick", canvas);
        o->AddComponent<eng::UiRect>();
        o->AddComponent<eng::UiJoystick>();
        return o->AddComponent<VirtualJoystick>();
    }

    // Puts the hero into a cast through the state machine. Energy use is switched off so that the
    // cast does not hang on how much the hero has, and the target is null. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<SteeredCast> Cast() {
        auto skill = std::make_shared<SteeredCast>();
        skill->owner = &hero();
        skill->usesSkillState = true;
        skill->usesEnergy = false;
        EXPECT_TRUE(hero().GetFSM()->TryCastSkill(skill, nullptr));
        EXPECT_TRUE(hero().GetFSM()->IsInSkillState());
        return skill;
    }
};

TEST_F(InputTest, ADirectionWalksTheHeroAndEitherReleaseEndsTheWalk) {
    struct Case {
        const char* name;
        std::vector<Key> held;
        bool left;
        // The key let go first. In the third row A stays down when D goes up, and the walk must
        // end all the same.
        Key released;
    } const cases[] = {
        {"A alone", {Key::A}, true, Key::A},
        {"D alone", {Key::D}, false, Key::D},
        {"A and D: left wins, D let go", {Key::A, Key::D}, true, Key::D},
        {"A and D: left wins, A let go", {Key::A, Key::D}, true, Key::A},
        {"W steers only a wheel", {Key::W}, false, Key::W},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Key k : c.held) eng::Input::InjectKey(k, true);
        Step(2);
        bool walks = c.held.front() != Key::W;
        EXPECT_EQ(Walking(), walks);
        if (walks) {
            EXPECT_EQ(WalkingLeft(), c.left);
        }
        Press(c.released, false);
        EXPECT_FALSE(Walking());
        for (Key k : c.held) eng::Input::InjectKey(k, false);
        Step(2);
    }
}

TEST_F(InputTest, TheStickSteersWhileHeldAndItsReleaseEndsTheWalk) {
    VirtualJoystick& stick = Stick();
    stick.OnMove(0, 0.8f);  // straight up: nothing without a wheel
    EXPECT_FALSE(Walking());
    stick.OnMove(-0.6f, 0.2f);
    EXPECT_TRUE(WalkingLeft());
    stick.OnMoveEnd();
    EXPECT_FALSE(Walking());
    Step();
    // The sign of x alone picks the side: y is the larger part here, and the hero still walks
    // right.
    stick.OnMove(0.4f, -0.9f);
    EXPECT_TRUE(Walking());
    EXPECT_FALSE(WalkingLeft());
    stick.OnMoveEnd();
}

TEST_F(InputTest, TheEngineStickDrivesTheHandlers) {
    VirtualJoystick& stick = Stick();
    auto* rect = stick.object().GetComponent<eng::UiRect>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSize({220, 220});
    rect->SetAnchoredPosition({170, 170});
    Step();
    eng::Vec2 centre = rect->ScreenPosition();
    // Pressed at the centre first and pulled left a frame later, so the engine's stick is already
    // held when the move comes.
    eng::Input::InjectMouseButton(0, true, centre);
    Step();
    eng::Input::InjectMouseMove(centre + eng::Vec2{-90, 0});
    Step(2);
    EXPECT_TRUE(WalkingLeft());
    eng::Input::InjectMouseButton(0, false, centre + eng::Vec2{-90, 0});
    Step(2);
    EXPECT_FALSE(Walking());
}

TEST_F(InputTest, DuringACastRightTurnsTheHeroAndLeftDoesNot) {
    hero().SetFaceLeft(true);
    auto skill = Cast();
    bc->PressDirectionOne();
    EXPECT_EQ(hero().faceX, -1);
    bc->PressDirectionZero();
    EXPECT_EQ(hero().faceX, 1);
    hero().SetFaceLeft(true);
    bc->PressDirectionOne();
    EXPECT_EQ(hero().faceX, -1);
    // Each press reaches the cast in order, whatever it does to the facing, and none of them
    // starts a walk.
    EXPECT_EQ(skill->directions, (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(hero().GetFSM()->HasActiveState<SDWalkState>());
}

TEST_F(InputTest, UnderAPanelBattleKeysAreInertButAReleaseStillEndsTheWalk) {
    eng::Input::InjectKey(Key::A, true);
    Step(2);
    ASSERT_TRUE(Walking());
    bc->OpenBufferLayout();
    ASSERT_EQ(GameState::openPanelCount, 1);
    Press(Key::Q, true);  // would open the description
    Press(Key::Q, false);
    Press(Key::Space, true);
    Press(Key::Space, false);
    Press(Key::E, true);
    Press(Key::E, false);
    EXPECT_FALSE(Shown(bc->hksDesLayout.get()));
    // A lock-out still at 0 shows that E changed no weapon, and a count still at 1 that no second
    // panel joined the first.
    EXPECT_EQ(bc->weaponLockOut, 0);
    EXPECT_EQ(GameState::openPanelCount, 1);
    // The release has to get through the panel: if it were dropped, the hero would walk on after
    // the panel closes with no key down.
    Press(Key::A, false);
    EXPECT_FALSE(Walking());
}

TEST_F(InputTest, CAndQOpenTheirPanelsPaused) {
    Press(Key::C, true);
    Press(Key::C, false);
    EXPECT_TRUE(Shown(bc->bufferLayout.get()));
    EXPECT_EQ(eng::Time::timeScale, 0);
    // Q does nothing while a panel is shown, so this one has to close first.
    bc->bufferLayout->Close();
    Step();
    Press(Key::Q, true);
    EXPECT_TRUE(Shown(bc->hksDesLayout.get()));
}

TEST_F(InputTest, EscapeWithNoPanelOpensTheResultOnce) {
    Press(Key::Escape, true);
    EXPECT_TRUE(Shown(bc->slmtLayout.get()));
    // The result panel is not a stacked layout, but it holds the game like one.
    EXPECT_EQ(GameState::openPanelCount, 0);
    EXPECT_TRUE(GameState::IsPaused());
    // Without this release the second press would be no new key-down.
    Press(Key::Escape, false);
    // The next press belongs to the result panel: it closes, and nothing opens in its place.
    Press(Key::Escape, true);
    EXPECT_FALSE(Shown(bc->slmtLayout.get()));
    EXPECT_FALSE(GameState::IsPaused());
}

TEST_F(InputTest, ETwiceWithinTwoGameSecondsChangesOnce) {
    Press(Key::E, true);
    EXPECT_FLOAT_EQ(bc->weaponLockOut, 2);
    Press(Key::E, false);
    // A frame is 0.03 game seconds, so 30 of them take 0.9 off the 2, and the frames of the
    // presses a little more. About 1 is left, where a restarted lock-out would read 2.
    Step(30);  // about one game second
    Press(Key::E, true);
    // The second press found the lock-out running: it was not started again.
    EXPECT_LT(bc->weaponLockOut, 1.1f);
    EXPECT_GT(bc->weaponLockOut, 0.8f);
    Press(Key::E, false);
    Step(40);
    EXPECT_LE(bc->weaponLockOut, 0);
    Press(Key::E, true);
    EXPECT_FLOAT_EQ(bc->weaponLockOut, 2);
}

TEST_F(InputTest, TheShieldArtRefusesWithAToastAndNoLockOut) {
    // With this skill kind the change is refused and no lock-out starts. The second round shows
    // that the refusal repeats in full, not held back by the first.
    hero().qhAtkSkillType = SkillKind::JuDun;
    for (int i = 0; i < 2; ++i) {
        Press(Key::E, true);
        EXPECT_EQ(bc->weaponLockOut, 0);
        EXPECT_EQ(bc->textToastMain->text(),
                  TextTable::GetText(BattleController::kWeaponRefusedKey));
        EXPECT_EQ(bc->textToastMain->color(), (eng::Color{1, 60 / 255.0f, 60 / 255.0f, 1}));
        EXPECT_TRUE(bc->textToastMain->object().parent()->activeSelf());
        Press(Key::E, false);
    }
}

TEST_F(InputTest, AChangeTheStatesForbidStillStartsTheLockOut) {
    // The lock-out follows the click, not its outcome: it starts although the state machine lets
    // no weapon change through.
    hero().GetFSM()->canChangeWP = false;
    bc->OnChangeClicked();
    EXPECT_FLOAT_EQ(bc->weaponLockOut, 2);
    bc->OnChangeClicked();  // refused by the lock-out
    EXPECT_FLOAT_EQ(bc->weaponLockOut, 2);
}

TEST_F(InputTest, WithoutControlTheKeysDoNothing) {
    // The fixture gave control and no panel is open, so this flag alone holds back both the panel
    // key and the walk.
    bc->canControl = false;
    Press(Key::C, true);
    Press(Key::D, true);
    EXPECT_FALSE(Shown(bc->bufferLayout.get()));
    EXPECT_FALSE(Walking());
}

}  // namespace
