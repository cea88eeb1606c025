// The gourd: its open period in scaled time, its recharge and aim in game time, the zone's
// level values, and the gourd that is put away while open.
#include "combat/weapons/hhl_trigger.hpp"
#include "combat/weapons/weapon_hhl.hpp"
#include "companion_fixture.hpp"
#include "engine/render/sprite_renderer.hpp"

using namespace weapon_testing;

namespace {

class WeaponHhlTest : public CompanionTest {
  protected:
    WeaponHhlTest() {
        // One child, Zone, fills both `skillEnity`, which the tests see shown and hidden, and
        // `hhlTri`, which holds the damage and share. It starts inactive, so a shown zone means
        // the gourd opened it.
        AddCompanion("WtGourdC", "WeaponHHL",
                     R"(, "skillEnity": "Zone", "allTr": "Aim", "hhlTri": "Zone")", 8,
                     R"(, {"name": "Aim"},
                         {"name": "Zone", "active": false, "layer": "Trigger", "components": [
                          {"type": "BoxCollider", "size": [4, 2], "isTrigger": true},
                          {"type": "HHLTrigger", "wp": ".."}]})");
    }
    // With an inner power of 100, a percentage of it reads directly as damage: 35 % is 35.
    Unit& Gourd() { return PlaceWith("WtGourdC", {0, 0}, 0, {.innerPower = 100}); }
    static bool ZoneShown(WeaponHHL& w) { return w.skillEnity->activeSelf(); }
    static float Pulse(WeaponHHL& w) { return w.sprite->transform().localScale().x; }
};

}  // namespace

TEST_F(WeaponHhlTest, OpensForEightScaledSecondsRechargesForFourGameSecondsAndOpensAgain) {
    // The frame counts below hold only at this speed: a game second is 1.8 scaled seconds, or 108
    // frames.
    ASSERT_FLOAT_EQ(BalanceConfig::gameSpeed, 1.8f);
    Unit& owner = Gourd();
    Frames(1);
    WeaponHHL& w = Companion<WeaponHHL>(owner);
    EXPECT_EQ(w.zoneState, WeaponHHL::Charged);
    EXPECT_FALSE(ZoneShown(w));
    Place("WtTarget", {3, 0}, 1);
    Frames(1);
    EXPECT_EQ(w.zoneState, WeaponHHL::Open);
    EXPECT_TRUE(ZoneShown(w));
    Frames(6);
    EXPECT_GT(Pulse(w), 1.5f);  // swelling toward 2.3
    // 1 + 6 + 470 = 477 frames since the foe came, just short of the 480 that make 8 s; the next 6
    // pass it.
    Frames(470);                // 7.95 s
    EXPECT_EQ(w.zoneState, WeaponHHL::Open);
    Frames(6);
    EXPECT_EQ(w.zoneState, WeaponHHL::Recharging);
    EXPECT_FALSE(ZoneShown(w));
    EXPECT_FLOAT_EQ(Pulse(w), 1);
    // At most a few frames of recharge have run, each taking 1/108 off the 4.
    EXPECT_NEAR(w.rechargeLeft, 4, 0.05f);
    // 4 game seconds are 432 frames; the unit still listed opens it again at once.
    Frames(GameFrames(3.9f));
    EXPECT_EQ(w.zoneState, WeaponHHL::Recharging);
    EXPECT_GT(w.sprite->color().r, 0.9f);
    Frames(GameFrames(0.2f));
    EXPECT_EQ(w.zoneState, WeaponHHL::Open);
    EXPECT_TRUE(ZoneShown(w));
}

TEST_F(WeaponHhlTest, AtLevelOneTheZoneDealsThirtyFivePerCentAndLendsPointThree) {
    struct Case {
        // Each level adds 5 points of damage and 0.1 of share, so level 4 gives 35 + 3 * 5 = 50
        // and 0.3 + 0.3 = 0.6.
        int level, damage;
        float share;
    } const cases[] = {{1, 35, 0.3f}, {2, 40, 0.4f}, {4, 50, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Unit& owner = Gourd();
        Frames(1);
        WeaponHHL& w = Companion<WeaponHHL>(owner);
        // Set before the foe arrives, so the zone opens with this level's values.
        w.lv = c.level;
        Unit& foe = Place("WtTarget", {1, 0}, 1);
        Frames(2);
        EXPECT_EQ(w.hhlTri->damage, c.damage);
        EXPECT_FLOAT_EQ(w.hhlTri->fsPct, c.share);
        // Both must go, or the next case's gourd would start with this foe already in range.
        scene.Destroy(&owner.object());
        scene.Destroy(&foe.object());
        Frames(1);
    }
}

TEST_F(WeaponHhlTest, TheAimTurnsToTheTargetInHalfAGameSecond) {
    Unit& owner = Gourd();
    Frames(1);
    WeaponHHL& w = Companion<WeaponHHL>(owner);
    Unit& foe = Place("WtTarget", {3, 0}, 1);
    Frames(1);
    const eng::Vec3 from = w.allTr->transform().position(), to = foe.transform().position();
    // In degrees; the 90 taken off below is there because the aim points up at rotation 0.
    const float a = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    FramesUntil([&] { return w.aimTimer >= 0.25f; });
    EXPECT_NEAR(w.allTr->transform().rotation(), (a - 90) * std::min(w.aimTimer * 2, 1.0f), 1e-3f);
    // A frame adds 1/108 to the timer, so the first value to reach 0.25 is still below 0.26.
    EXPECT_LT(w.aimTimer, 0.26f);
    Frames(GameFrames(0.3f));
    EXPECT_NEAR(w.allTr->transform().rotation(), a - 90, 1e-3f);
}

TEST_F(WeaponHhlTest, TheLastUnitLeavingHidesTheZoneButThePeriodRunsOn) {
    Unit& owner = Gourd();
    Frames(1);
    WeaponHHL& w = Companion<WeaponHHL>(owner);
    Unit& foe = Place("WtTarget", {3, 0}, 1);
    Frames(60);
    MoveTo(foe, {30, 0});
    Frames(1);
    EXPECT_FALSE(ZoneShown(w));
    EXPECT_FLOAT_EQ(Pulse(w), 1);
    EXPECT_EQ(w.zoneState, WeaponHHL::Open);
    MoveTo(foe, {3, 0});
    Frames(1);
    EXPECT_TRUE(ZoneShown(w));
    // 62 frames have run since the first entry, so this stops at 475 of 480. Had the return at
    // frame 61 restarted the period, it would still be open ten frames later.
    Frames(480 - 62 - 5);
    EXPECT_EQ(w.zoneState, WeaponHHL::Open);
    Frames(10);  // the one period, from the first entry
    EXPECT_EQ(w.zoneState, WeaponHHL::Recharging);
}

TEST_F(WeaponHhlTest, AGourdPutAwayWhileOpenIsClosedAndRechargingWhenItComesBack) {
    Unit& owner = Gourd();
    Frames(1);
    WeaponHHL& w = Companion<WeaponHHL>(owner);
    Unit& foe = Place("WtTarget", {3, 0}, 1);
    Frames(3);
    ASSERT_EQ(w.zoneState, WeaponHHL::Open);
    // A leftover turn, to show that coming back resets the root.
    w.rootObj->transform().SetLocalRotation(40);
    w.ShowOrHide(false);
    Frames(60 * 3);  // inactive after 2 s: its period stopped with it
    ASSERT_FALSE(w.object().activeInHierarchy());
    EXPECT_EQ(w.zoneState, WeaponHHL::Open);
    // Out of range, so that no listed unit reopens the gourd and it can end up Charged.
    MoveTo(foe, {30, 0});
    Frames(1);
    w.ShowOrHide(true);
    // No frame runs between the call and these checks: ShowOrHide itself closes the zone and
    // starts the full recharge.
    EXPECT_EQ(w.zoneState, WeaponHHL::Recharging);
    EXPECT_FLOAT_EQ(w.rechargeLeft, 4);
    EXPECT_FALSE(ZoneShown(w));
    EXPECT_FLOAT_EQ(Pulse(w), 1);
    EXPECT_FLOAT_EQ(w.rootObj->transform().localRotation(), 0);
    Frames(GameFrames(4.1f));
    EXPECT_EQ(w.zoneState, WeaponHHL::Charged);
}
