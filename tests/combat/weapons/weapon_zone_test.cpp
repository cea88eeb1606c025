// The weapon zones: the slowing zone of the CSB weapon (its shared slow record, its ticks and
// who it lists) and the gourd's zone (its ticks and the share it lends), through real triggers.
#include "combat/weapons/csb_trigger.hpp"
#include "combat/weapons/hhl_trigger.hpp"
#include "combat/weapons/weapon_csb.hpp"
#include "combat/states/dizzy_state.hpp"
#include "core/balance_config.hpp"
#include "core/template_library.hpp"
#include "weapon_fixture.hpp"

using namespace weapon_testing;

namespace {

// A zone 4 wide and 2 high around the weapon's holder, which rests 1.5 above the owner's feet.
std::string Zone(const std::string& component) {
    return R"(, {"name": "Zone", "layer": "Trigger", "components": [
                 {"type": "BoxCollider", "size": [4, 2], "isTrigger": true}, )" +
           component + "]}";
}

class WeaponZoneTest : public WeaponTest {
  protected:
    WeaponZoneTest() {
        AddOwnerTemplate("WtCsb", "WeaponCSB", "wp_idle", R"(, "skillEnity": "Zone")",
                         Zone(R"({"type": "CSBTrigger", "wp": ".."})"));
        AddOwnerTemplate("WtGourd", "WeaponHHL", "wp_idle", "",
                         Zone(R"({"type": "HHLTrigger", "wp": "..", "damage": 10,
                                  "fsPct": 0.5})"));
    }
    static CSBTrigger& CsbZone(Unit& owner) {
        return *static_cast<WeaponCSB&>(WeaponOf(owner)).skillEnity->GetComponent<CSBTrigger>();
    }
    static HHLTrigger& GourdZone(Unit& owner) {
        return *WeaponOf(owner).object().FindChild("Zone")->GetComponent<HHLTrigger>();
    }
    static int Move(Unit& u) { return u.attributes->GetMoveSpeed(); }
    static int Pace(Unit& u) { return u.attributes->GetAttackSpeed(); }
};

}  // namespace

TEST_F(WeaponZoneTest, OverlappingZonesSlowOnceAndTheLastToLetGoGivesItBack) {
    Unit& a = Place("WtCsb", {0, 0}, 0);
    Unit& b = Place("WtCsb", {3, 0}, 0);
    Unit& foe = Place("WtTarget", {30, 0}, 1, 10, 50, 100);
    Frames(1);
    struct Step {
        float x;
        int move, pace;
    } const steps[] = {
        {-1, 70, 35},    // in the first zone: 30 % of 100 and of 50
        {1.5f, 70, 35},  // in both: 30 % of the slowed speeds is less, nothing changes
        {4, 70, 35},     // the first let go, the second still holds it
        {30, 100, 50},   // out of both: everything back
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        MoveTo(foe, {s.x, 0});
        Frames(1);
        EXPECT_EQ(Move(foe), s.move);
        EXPECT_EQ(Pace(foe), s.pace);
    }
    EXPECT_TRUE(foe.effectDir.empty());
    EXPECT_TRUE(CsbZone(a).unitsInside.empty());
    EXPECT_TRUE(CsbZone(b).unitsInside.empty());
}

TEST_F(WeaponZoneTest, TheSlowTakesTruncatedShareAndGivesBackWhatItTook) {
    struct Case {
        int move, pace;
        int slowedMove, slowedPace;
    } const cases[] = {
        {33, 50, 24, 35},  // 9.9 of 33 stored, 9 taken
        {100, 3, 70, 3},   // 0.9 of 3 truncates to nothing
    };
    Unit& owner = Place("WtCsb", {0, 0}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        Unit& foe = Place("WtTarget", {30, 0}, 1, 10, c.pace, c.move);
        Frames(1);
        MoveTo(foe, {0.5f, 0});
        Frames(1);
        EXPECT_EQ(Move(foe), c.slowedMove);
        EXPECT_EQ(Pace(foe), c.slowedPace);
        ASSERT_EQ(foe.effectDir.count(CSBTrigger::kEffectKey), 1u);
        EXPECT_FLOAT_EQ(foe.effectDir[CSBTrigger::kEffectKey]->values[0], 0.3f * c.move);
        MoveTo(foe, {30, 0});
        Frames(1);
        EXPECT_EQ(Move(foe), c.move);
        EXPECT_EQ(Pace(foe), c.pace);
        scene.Destroy(&foe.object());
    }
    (void)owner;
}

TEST_F(WeaponZoneTest, ASlowStoppedByTheAttackSpeedFloorGivesBackOnlyWhatItTook) {
    Place("WtCsb", {0, 0}, 0);
    Unit& foe = Place("WtTarget", {30, 0}, 1, 10, 50);
    // Worn items that quadruple the attack speed: 200, of which the zone wants 60. Taking 60
    // off a base of 50 would pass the floor: the bonus stops at −50 and the speed at 0.
    foe.attributes->equipment.spd = 300;
    ASSERT_EQ(Pace(foe), 200);
    Frames(1);
    MoveTo(foe, {0.5f, 0});
    Frames(1);
    EXPECT_EQ(Pace(foe), 0);
    EXPECT_EQ(foe.attributes->spdBonus, -50);
    // Leaving gives back the 50 it took, not the 60 it wanted.
    MoveTo(foe, {30, 0});
    Frames(1);
    EXPECT_EQ(foe.attributes->spdBonus, 0);
    EXPECT_EQ(Pace(foe), 200);
}

TEST_F(WeaponZoneTest, TicksDealFortyPerCentOfTheOwnersAttackPastTheTickInGameSeconds) {
    ASSERT_FLOAT_EQ(BalanceConfig::gameSpeed, 1.8f);
    for (int attack : {95, 96}) {
        SCOPED_TRACE(attack);
        Unit& owner = Place("WtCsb", {0, 0}, 0, attack);
        Unit& foe = Place("WtTarget", {0.5f, 0}, 1);
        Frames(1);  // the foe enters, and the zone counts this frame already
        ASSERT_EQ(CsbZone(owner).unitsInside.size(), 1u);
        // 0.54 s of frame time is 0.3 game seconds: 32 frames are short of it, the 33rd past.
        EXPECT_EQ(FramesUntil([&] { return Hp(foe) < 1000; }), 33 - 1);
        EXPECT_EQ(Hp(foe), 1000 - 38);
        scene.Destroy(&owner.object());
        scene.Destroy(&foe.object());
        Frames(1);
    }
}

TEST_F(WeaponZoneTest, FriendsTheDeadTheInvincibleAndTheInactiveAreNotListed) {
    Unit& owner = Place("WtCsb", {0, 0}, 0);
    Unit& gourdOwner = Place("WtGourd", {0, 20}, 0);
    Frames(1);
    Unit& friendly = Place("WtTarget", {30, 0}, 0);
    Unit& dead = Place("WtTarget", {30, 0}, 1);
    dead.attributes->AddHp(-dead.attributes->GetMaxHp());
    Unit& invincible = Place("WtTarget", {30, 0}, 1);
    invincible.invincibleTime = 5;
    Unit& inactive = Place("WtTarget", {30, 0}, 1);
    inactive.object().SetActive(false);
    Frames(1);
    for (Unit* u : {&friendly, &dead, &invincible, &inactive}) {
        MoveTo(*u, {0.5f, 0});
        Frames(1);
        MoveTo(*u, {0.5f, 20});
        Frames(1);
    }
    Frames(60);
    EXPECT_TRUE(CsbZone(owner).unitsInside.empty());
    EXPECT_TRUE(GourdZone(gourdOwner).unitsInside.empty());
    for (Unit* u : {&friendly, &dead, &invincible, &inactive}) {
        EXPECT_EQ(Move(*u), 100);
        EXPECT_TRUE(u->effectDir.empty());
        EXPECT_EQ(u->hhlFSPct, 0.0f);
    }
    EXPECT_EQ(Hp(friendly), 1000);
    EXPECT_EQ(Hp(invincible), 1000);
}

TEST_F(WeaponZoneTest, AStunnedOwnersZoneHidesAndTheSlowGoesUntilItIsFreeAgain) {
    Unit& owner = Place("WtCsb", {0, 0}, 0);
    Unit& foe = Place("WtTarget", {0.5f, 0}, 1);
    Frames(2);
    ASSERT_EQ(Move(foe), 70);
    WeaponCSB& w = static_cast<WeaponCSB&>(WeaponOf(owner));
    // A stun shows its stars from the scene's shelf.
    auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
    shelf.effects.assign(TemplateLibrary::kHitEffect + 1, eng::TemplateRef());
    shelf.effects[DizzyState::kStarEffect] = "FxStars";
    TemplateLibrary::instance = &shelf;
    owner.GetFSM()->EnterDizzyState(5);
    Frames(1);
    EXPECT_FALSE(w.skillEnity->activeSelf());
    EXPECT_EQ(Move(foe), 100);
    EXPECT_EQ(Pace(foe), 100);
    const int hp = Hp(foe);
    Frames(60);
    EXPECT_EQ(Hp(foe), hp);
    // A CSB weapon never swings, however many enemies it lists.
    EXPECT_NE(w.currentAction, ActionType::Attack);
    owner.GetFSM()->ClearStates();
    Frames(2);
    EXPECT_TRUE(w.skillEnity->activeSelf());
    EXPECT_EQ(Move(foe), 70);
}

TEST_F(WeaponZoneTest, TheGourdsZoneTicksPastTheTickAndTakesBackWhatItLent) {
    Unit& owner = Place("WtGourd", {0, 0}, 0);
    Unit& foe = Place("WtTarget", {0.5f, 0}, 1);
    Frames(1);
    HHLTrigger& zone = GourdZone(owner);
    ASSERT_EQ(zone.unitsInside.size(), 1u);
    EXPECT_FLOAT_EQ(foe.hhlFSPct, 0.5f);
    // 0.2 game seconds at game speed 1.8 are 0.36 s: 21 frames are short of it, the 22nd past
    // (the frame of the entry counts).
    EXPECT_EQ(FramesUntil([&] { return Hp(foe) < 1000; }), 22 - 1);
    EXPECT_EQ(Hp(foe), 1000 - 15);  // 10, and half as much again from the lent share
    // The gourd changes its share meanwhile; the unit gives back what it was lent.
    zone.fsPct = 0.2f;
    MoveTo(foe, {0.5f, 20});
    Frames(1);
    EXPECT_EQ(foe.hhlFSPct, 0.0f);
}
