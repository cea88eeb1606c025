// The returning wheel: its outward ellipse and its way back, the slowing and growing of its
// hits with and without the perk's second upgrade, and the one call to its launcher however
// it ends.
#include <cmath>

#include "combat/throws/throw_hxs.hpp"
#include "core/damage_flags.hpp"
#include "throw_kinds_fixture.hpp"

using namespace throws_testing;

namespace {
// Launches wheels owned by one hero and drives them either by stepping frames, for flight and
// endings, or by calling HitUnit directly, which tests the hit rules apart from the flight. Every
// wheel's callback adds to the shared counter calls, which can still be read once the wheel is
// gone. Blows are read from the foe's log.
class ReturningWheelTest : public ThrowKindsTest {
  protected:
    ReturningWheelTest() { hero = MakeFighter(0, {0, 0, 0}, "hero"); }
    // The sign of the speed also picks the start side: x is 5 for 15 and -5 for -15. The wheel is
    // already launched on return; a test that waits for its end keeps a Handle, since the plain
    // pointer does not tell when it is gone.
    ThrowHXS* Wheel(float speed, float jiansu = 0) {
        ThrowHXS* w = Make<ThrowHXS>("throw_hxs", {speed > 0 ? 5.0f : -5.0f, 0.5f, 0});
        w->damage = 10;
        w->jiansu = jiansu;
        w->callback = [this] { ++calls; };
        w->LaunchStraight(hero.unit, 40, speed);
        return w;
    }
    Fighter hero;
    int calls = 0;
};
}  // namespace

TEST_F(ReturningWheelTest, ItRunsOutForDistanceOverSpeedThenComesBackAndCallsOnce) {
    eng::Handle<ThrowHXS> w = Wheel(15);
    Frames(1);
    // The ellipse starts at angle 0: about 4 right of the launch point.
    EXPECT_NEAR(X(*w), 5 + 4 + 0.25f, 0.05f);
    const int out = FramesUntil([&] { return w->returning; }, 400);
    // 40 units at 15 a second take 2.67 s, or 160 frames, give or take 3. A wait that reaches its
    // limit returns -1, which fails here too.
    EXPECT_NEAR(out / 60.0f, 40 / 15.0f, 0.05f);
    const int back = FramesUntil([&] { return !w; }, 600);
    ASSERT_GT(back, 0);
    EXPECT_EQ(calls, 1);
    Frames(10);
    EXPECT_EQ(calls, 1);
}

struct SlowCase {
    float speed;
    bool upgraded;
    float endSpeed;
    int slows;
};

TEST_F(ReturningWheelTest, HitsSlowItWhileItIsAboveHalfItsLaunchSpeed) {
    // At 0.3 a hit, 15 falls to about 7.5, half the launch speed, after 25 hits. Without the
    // upgrade 20 hits take off 6 and leave 9. A speed of -15 already lies below its half, -7.5, so
    // it stays.
    for (const SlowCase& c : {SlowCase{-15, true, -15, 0}, SlowCase{-15, false, -15, 0},
                              SlowCase{15, true, 7.499995f, 25}, SlowCase{15, false, 9, 20}}) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.upgraded ? " upgraded" : ""));
        // The perk singleton outlives each pass; without the reset the upgraded case would leak
        // its bit into the next.
        PerkSystem::ResetInstance();
        if (c.upgraded) GivePerk(*hero.unit, &PerkSystem::moveSpeedMask, PerkSystem::kBit2);
        Fighter foe = MakeFighter(1, {0, 60, 0}, "foe");
        foe.unit->attributes->SetBaseStats(100000, 7, 0, 0, 0, 9, 0);
        ThrowHXS* w = Wheel(c.speed, 0.3f);
        float last = w->flightSpeed;
        int slows = 0;
        for (int i = 0; i < 40; ++i) {
            w->HitUnit(*foe.unit);
            if (w->flightSpeed != last) ++slows;
            last = w->flightSpeed;
        }
        EXPECT_EQ(slows, c.slows);
        EXPECT_NEAR(w->flightSpeed, c.endSpeed, 1e-4f);
        scene.Destroy(&w->object());
        scene.Destroy(&foe.unit->object());
        Frames(1);
    }
}

TEST_F(ReturningWheelTest, EachHitGrowsItAndItsBlowUpToTwentyWithoutTheSecondUpgrade) {
    Fighter foe = MakeFighter(1, {0, 60, 0}, "foe");
    foe.unit->attributes->SetBaseStats(100000, 7, 0, 0, 0, 9, 0);
    ThrowHXS* w = Wheel(15);
    const eng::Vec3 start = w->transform().localScale();
    for (int i = 0; i < 25; ++i) w->HitUnit(*foe.unit);
    // Five of the 25 calls must land no blow and add no size: 20 steps of 0.1 make the 2 checked
    // below.
    ASSERT_EQ(foe.log->hits.size(), 20u);
    EXPECT_EQ(foe.log->hits[0].amount, 11);
    EXPECT_EQ(foe.log->hits[19].amount, 29);
    EXPECT_EQ(foe.log->hits[0].flags, DamageFlags::NeiGong);
    EXPECT_NEAR(w->transform().localScale().x, start.x + 2, 1e-3f);

    // With the upgrade: 1 × the amount first, 0.1 more each time, without end.
    GivePerk(*hero.unit, &PerkSystem::moveSpeedMask, PerkSystem::kBit2);
    Fighter other = MakeFighter(1, {0, 60, 0}, "other");
    other.unit->attributes->SetBaseStats(100000, 7, 0, 0, 0, 9, 0);
    ThrowHXS* u = Wheel(15);
    for (int i = 0; i < 30; ++i) u->HitUnit(*other.unit);
    ASSERT_EQ(other.log->hits.size(), 30u);
    EXPECT_EQ(other.log->hits[0].amount, 10);
    EXPECT_EQ(other.log->hits[1].amount, 11);
    // Steps of exactly 0.1 would give 39 on the thirtieth hit; the bound leaves room for rounding.
    EXPECT_GE(other.log->hits[29].amount, 38);
}

TEST_F(ReturningWheelTest, ItStrikesEveryEnemyItMeetsOnItsWay) {
    // Where the ellipse puts the wheel 0.2 s after the launch: the centre 3 units on, 1 radian
    // round.
    Fighter foe = MakeFighter(1, {8 + 4 * std::cos(1.0f), 0.5f + 6 * std::sin(1.0f), 0}, "foe");
    Wheel(15);
    // The wheel reaches the foe at about frame 12 and turns back only near frame 160, so this
    // covers the way out.
    Frames(20);
    EXPECT_EQ(foe.log->hits.size(), 1u);
}

TEST_F(ReturningWheelTest, ADispelledWheelCallsItsLauncherOnce) {
    eng::Handle<ThrowHXS> w = Wheel(15);
    Frames(10);
    w->Dispel();
    // The second call comes before a frame has passed, so it must not run the callback again.
    w->Dispel();
    Frames(1);
    EXPECT_FALSE(w);
    EXPECT_EQ(calls, 1);
}

TEST_F(ReturningWheelTest, AWheelWhoseOwnerIsGoneEndsAndCallsOnce) {
    eng::Handle<ThrowHXS> w = Wheel(15);
    Frames(10);
    scene.Destroy(&hero.unit->object());
    Frames(3);
    EXPECT_FALSE(w);
    EXPECT_EQ(calls, 1);
}

TEST_F(ReturningWheelTest, AWheelRemovedBeforeItEndsStillTellsItsLauncherOnce) {
    ThrowHXS* w = Wheel(15);
    Frames(1);
    // Destroyed directly, without Dispel, the wheel must still run its callback.
    scene.Destroy(&w->object());
    Frames(2);
    EXPECT_EQ(calls, 1);
    ThrowHXS* d = Wheel(-15);
    Frames(1);
    d->Dispel();
    Frames(2);
    EXPECT_EQ(calls, 2);
}
