// The cauldron: swallowing an ordinary foe (its one death notice and no kill reward), the
// refining rate and its bar, the cool-down colour, the rewards, and the pulls that fail.
#include <cmath>

#include "combat/states/vortex_state.hpp"
#include "combat/weapons/weapon_bgd.hpp"
#include "companion_fixture.hpp"
#include "core/message_bus.hpp"
#include "core/player.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/render/sprite_renderer.hpp"

using namespace weapon_testing;

namespace {

struct DeathCounter {
    int notices = 0;
    void OnMessage(MessageKind kind, const std::any&) {
        if (kind == MessageKind::EntityDead) ++notices;
    }
};

class WeaponBgdTest : public CompanionTest {
  protected:
    WeaponBgdTest() {
        AddCompanion("WtCauldron", "WeaponBGD",
                     R"(, "skillEnity": "Fx", "hpProgress": "Bar", "hpPrigressInside": "Bar/Fill",
                          "interval": 10)",
                     8, R"(, {"name": "Fx", "active": false},
                           {"name": "Bar", "active": false, "children": [{"name": "Fill"}]})");
        // A target with a solid body part, so that its physics can be switched off and on.
        std::string t = R"({"name": "Solid", "layer": "Unit",
          "components": [
            {"type": "Rigidbody", "bodyType": "Kinematic", "fixedRotation": true},
            {"type": "BoxCollider", "size": [1, 2], "offset": [0, 1], "isTrigger": true},
            {"type": "Unit", "body": "Body"}, {"type": "FSM"}],
          "children": [{"name": "Body"},
                       {"name": "Physics", "layer": "UnitBody", "components": [
                         {"type": "CapsuleCollider", "size": [0.7, 2], "offset": [0, 1]}]}]})";
        eng::Assets::AddTemplate("WtSolid", eng::Data::Parse(t, "bgd_test"));
        MessageBus::GetInstance().AddListener(
            MessageDelegate::Of<&DeathCounter::OnMessage>(&deaths));
    }
    // A foe of the given hit points and quality (its attack), placed out of range.
    Unit& Foe(int hp, int attack = 0, const char* templ = "WtTarget") {
        return PlaceWith(templ, {30, 0}, 1, {.attack = attack, .attackSpeed = 0, .maxHp = hp});
    }
    // Brings the foe into range and runs frames until the pull is done.
    void Swallow(WeaponBGD& w, Unit& foe) {
        MoveTo(foe, {3, 0});
        Frames(1);
        ASSERT_EQ(w.captureState, WeaponBGD::Pulling);
        ASSERT_GE(FramesUntil([&] { return w.captureState != WeaponBGD::Pulling; }, 1200), 0);
        ASSERT_EQ(w.captureState, WeaponBGD::Refining);
    }
    static float Fill(WeaponBGD& w) { return w.hpPrigressInside->transform().localScale().x; }
    static float Grey(WeaponBGD& w) { return w.sprite->color().r; }
    DeathCounter deaths;
};

}  // namespace

TEST_F(WeaponBgdTest, ThePreyLeavesItsSideWithOneNoticeAndNoRewardAndTheBarFills) {
    Unit& owner = PlaceWith("WtCauldron", {0, 0}, 0, {});
    Unit& foe = Foe(100);
    Frames(2);
    WeaponBGD& w = Companion<WeaponBGD>(owner);
    ASSERT_EQ(w.captureState, WeaponBGD::Ready);
    eng::Handle<Unit> prey = &foe;
    Player* side = foe.GetPlayer();
    MoveTo(foe, {3, 0});
    Frames(1);
    EXPECT_EQ(w.captureState, WeaponBGD::Pulling);
    EXPECT_TRUE(w.skillEnity->activeSelf());
    EXPECT_TRUE(foe.GetFSM()->HasActiveState<VortexState>());
    EXPECT_GT(foe.invincibleTime, 0);
    ASSERT_GE(FramesUntil([&] { return w.captureState == WeaponBGD::Refining; }, 1200), 0);
    EXPECT_EQ(deaths.notices, 1);
    EXPECT_EQ(owner.exp, 0);
    EXPECT_FALSE(w.skillEnity->activeSelf());
    EXPECT_TRUE(w.hpProgress->activeSelf());
    EXPECT_EQ(Fill(w), 0);
    EXPECT_EQ(w.refineTotal, 100);
    EXPECT_EQ(w.preyReward, 10);
    Frames(1);
    EXPECT_FALSE(prey);
    for (const eng::Handle<Unit>& u : side->GetUnits()) EXPECT_NE(u, prey);
    // 14 a tick: the bar stands at 14 % after the first, at 28 % after the second.
    FramesUntil([&] { return w.refineLeft < 100; });
    EXPECT_NEAR(Fill(w), 0.14f, 1e-4f);
    FramesUntil([&] { return w.refineLeft < 86; });
    EXPECT_NEAR(Fill(w), 0.28f, 1e-4f);
    // Eight ticks refine it; then the bar goes and the cauldron greys and cools.
    FramesUntil([&] { return w.captureState == WeaponBGD::Cooling; }, 1200);
    EXPECT_NEAR(w.refineLeft, 100 - 8 * 14, 1e-3f);
    EXPECT_FALSE(w.hpProgress->activeSelf());
    Frames(1);
    EXPECT_NEAR(Grey(w), 0.3f, 0.01f);
    Frames(GameFrames(5));
    EXPECT_NEAR(Grey(w), 0.65f, 0.01f);
    EXPECT_EQ(deaths.notices, 1);
}

TEST_F(WeaponBgdTest, ATickEveryPointThreeGameSecondsRefinesLessOfAStrongerPrey) {
    ASSERT_FLOAT_EQ(BalanceConfig::gameSpeed, 1.8f);
    struct Case {
        int attack, level;
        float perTick;
    } const cases[] = {{0, 1, 14}, {280, 1, 7}, {0, 3, 28}, {280, 3, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack * 10 + c.level);
        Unit& owner = PlaceWith("WtCauldron", {0, 0}, 0, {});
        Unit& foe = Foe(1000, c.attack);
        Frames(1);
        WeaponBGD& w = Companion<WeaponBGD>(owner);
        w.lv = c.level;
        Swallow(w, foe);
        EXPECT_EQ(w.preyQuality, c.attack / 4);
        // 0.3 game seconds are 32.4 frames: each tick lands on the 33rd.
        EXPECT_LE(FramesUntil([&] { return w.refineLeft < 1000; }), 33);
        EXPECT_NEAR(w.refineLeft, 1000 - c.perTick, 1e-3f);
        EXPECT_EQ(FramesUntil([&] { return w.refineLeft < 1000 - c.perTick; }), 33);
        EXPECT_NEAR(w.refineLeft, 1000 - 2 * c.perTick, 1e-3f);
        scene.Destroy(&owner.object());
        Frames(1);
    }
}

TEST_F(WeaponBgdTest, BossesGuardsAndBuildingsAreNeverTaken) {
    Unit& owner = PlaceWith("WtCauldron", {0, 0}, 0, {});
    Frames(1);
    WeaponBGD& w = Companion<WeaponBGD>(owner);
    for (UnitCategory c : {UnitCategory::Boss, UnitCategory::Guard, UnitCategory::Build,
                           UnitCategory::Human}) {
        SCOPED_TRACE(static_cast<int>(c));
        Unit& foe = Foe(100);
        foe.attributes->category = c;
        Frames(1);
        MoveTo(foe, {3, 0});
        Frames(GameFrames(2));
        EXPECT_EQ(w.captureState, WeaponBGD::Ready);
        EXPECT_TRUE(w.preyCandidates.empty());
        EXPECT_FALSE(foe.GetFSM()->HasActiveState<VortexState>());
        MoveTo(foe, {30, 0});
        Frames(1);
    }
}

TEST_F(WeaponBgdTest, EachRollAndBonusPaysItsShareOfThePreysWorth) {
    struct Case {
        int roll, bonus;
        const char* what;
        int expected;
    } const cases[] = {
        {0, 0, "hp", 500 + 70}, {1, 0, "shield", 5 + 100}, {2, 0, "hks", 50},
        {3, 0, "def", 20},      {3, 1, "defF", 20},        {3, 2, "atk", 10},
        {3, 3, "nl", 10},       {3, 4, "maxHp", 1040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        Unit& owner = PlaceWith("WtCauldron", {0, 0}, 0, {.attack = 0});
        Frames(1);
        UnitAttributes& a = *owner.attributes;
        a.AddShieldBase(1000);
        a.AddHp(-500);
        owner.hudun = 5;
        battle.hksVal = 0;
        WeaponBGD& w = Companion<WeaponBGD>(owner);
        w.preyReward = 100;
        w.preyQuality = 12;
        eng::Random::Script({static_cast<double>(c.roll), static_cast<double>(c.bonus)});
        w.GiveReward();
        eng::Random::ClearScript();
        const int got = std::string(c.what) == "hp"       ? a.GetHp()
                        : std::string(c.what) == "shield" ? owner.hudun
                        : std::string(c.what) == "hks"    ? battle.hksVal
                        : std::string(c.what) == "def"    ? a.GetExternalDefence()
                        : std::string(c.what) == "defF"   ? a.GetInnerDefence()
                        : std::string(c.what) == "atk"    ? a.GetAttack()
                        : std::string(c.what) == "nl"     ? a.GetInnerPower()
                                                          : a.GetMaxHp();
        EXPECT_EQ(got, c.expected);
        scene.Destroy(&owner.object());
        Frames(1);
    }
}

TEST_F(WeaponBgdTest, EveryRewardLabelAndTheSeparatorHaveTheirTranslations) {
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(TextTable::HasTranslation(WeaponBGD::RollLabel(r)));
    for (int b = 0; b < 5; ++b) EXPECT_TRUE(TextTable::HasTranslation(WeaponBGD::BonusLabel(b)));
    EXPECT_TRUE(TextTable::HasTranslation(WeaponBGD::kRewardSeparator));
    TextTable::languageIndex = 1;
    EXPECT_EQ(TextTable::Translate(WeaponBGD::BonusLabel(4)), "Max HP up");
    TextTable::languageIndex = 0;
    EXPECT_EQ(TextTable::Translate(WeaponBGD::BonusLabel(4)), "气血提升");
}

TEST_F(WeaponBgdTest, ADeadFirstCandidateIsDroppedBeforeAnyPull) {
    Unit& owner = PlaceWith("WtCauldron", {0, 0}, 0, {});
    Unit& dead = Foe(100);
    Frames(1);
    WeaponBGD& w = Companion<WeaponBGD>(owner);
    dead.attributes->AddHp(-100);
    w.preyCandidates.push_back(&dead);
    w.TryCapture();
    EXPECT_EQ(w.captureState, WeaponBGD::Ready);
    EXPECT_TRUE(w.preyCandidates.empty());
    EXPECT_FALSE(dead.GetFSM()->HasActiveState<VortexState>());
    EXPECT_FALSE(w.skillEnity->activeSelf());
}

TEST_F(WeaponBgdTest, APullThatFailsGivesThePreyBackAsItWasAndTheCauldronCools) {
    enum How { Hidden, Destroyed, BrokenOff };
    for (How how : {Hidden, Destroyed, BrokenOff}) {
        SCOPED_TRACE(static_cast<int>(how));
        Unit& owner = PlaceWith("WtCauldron", {0, 0}, 0, {});
        Unit& foe = Foe(100, 0, "WtSolid");
        foe.transform().SetLocalScale({1, 1, 1});
        Frames(1);
        WeaponBGD& w = Companion<WeaponBGD>(owner);
        MoveTo(foe, {4, 0});
        Frames(5);
        ASSERT_EQ(w.captureState, WeaponBGD::Pulling);
        ASSERT_NE(foe.transform().localRotation(), 0);
        ASSERT_TRUE(foe.isIgnore);
        ASSERT_FALSE(foe.phyCollider->enabled());
        if (how == Hidden) {
            w.SetVisible(false);
            Frames(1);
        } else if (how == Destroyed) {
            scene.Destroy(&owner.object());
            Frames(1);
        } else {
            // The swirl is ended from outside: no arrival ever comes.
            foe.GetFSM()->EndState<VortexState>();
            Frames(GameFrames(9));
            EXPECT_EQ(w.captureState, WeaponBGD::Pulling);
            Frames(GameFrames(1.05f));
        }
        if (how != Destroyed) {
            EXPECT_EQ(w.captureState, WeaponBGD::Cooling);
            EXPECT_GT(w.cooldownLeft, 9.5f);
            EXPECT_FALSE(w.skillEnity->activeSelf());
        }
        EXPECT_FALSE(foe.GetFSM()->HasActiveState<VortexState>());
        EXPECT_EQ(foe.invincibleTime, 0);
        EXPECT_FALSE(foe.isIgnore);
        EXPECT_TRUE(foe.phyCollider->enabled());
        EXPECT_EQ(foe.transform().localScale(), eng::Vec3(1, 1, 1));
        EXPECT_EQ(foe.transform().localRotation(), 0);
        EXPECT_EQ(deaths.notices, 0);
        EXPECT_EQ(Hp(foe), 100);
        scene.Destroy(&foe.object());
        if (how != Destroyed) scene.Destroy(&owner.object());
        Frames(1);
    }
}

TEST_F(WeaponBgdTest, NoIntervalAndNoHitPointsFinishWithoutDividing) {
    Unit& owner = PlaceWith("WtCauldron", {0, 0}, 0, {});
    Frames(1);
    WeaponBGD& w = Companion<WeaponBGD>(owner);
    w.interval = 0;
    w.captureState = WeaponBGD::Refining;
    w.refineTotal = 0;
    w.refineLeft = 0;
    w.hpProgress->SetActive(true);
    eng::Random::Script({2});
    FramesUntil([&] { return w.captureState != WeaponBGD::Refining; });
    EXPECT_EQ(Fill(w), 1);
    Frames(2);
    EXPECT_EQ(w.captureState, WeaponBGD::Ready);
    EXPECT_FLOAT_EQ(Grey(w), 1);
}
