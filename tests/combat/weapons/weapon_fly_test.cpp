// The flying blade: its curve, its one flight, and what it lists at rest and strikes in flight.
#include <cmath>

#include "combat/weapons/weapon_fly.hpp"
#include "companion_fixture.hpp"

using namespace weapon_testing;

namespace {

class WeaponFlyTest : public CompanionTest {
  protected:
    WeaponFlyTest() {
        // The blade's own box, 1 by 1, on its own object, and no range.
        AddCompanion("WtBlade", "WeaponFly", "", 0, "",
                     R"(, {"type": "BoxCollider", "size": [1, 1], "isTrigger": true})");
    }
    static eng::Vec2 At(WeaponFly& w) {
        const eng::Vec3 p = w.transform().position();
        return {p.x, p.y};
    }
};

// Distance of p from the line through a and b.
float OffLine(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 d = b - a;
    return std::fabs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / std::hypot(d.x, d.y);
}

}  // namespace

TEST_F(WeaponFlyTest, SideZeroFliesTheStraightSegmentThenDashesOnAndFliesOnce) {
    Unit& owner = PlaceWith("WtBlade", {0, 0}, 0, {});
    Frames(1);
    WeaponFly& w = Companion<WeaponFly>(owner);
    const eng::Vec2 start = At(w);
    const eng::Vec2 target = start + eng::Vec2{20, 5};
    eng::Random::Script({0, 10});  // side 0, offset 10
    ASSERT_TRUE(w.BeginFlight(target));
    EXPECT_EQ(w.bendSide, 0);
    EXPECT_TRUE(w.isFlying);
    float worst = 0;
    bool passed = false;
    for (int i = 0; i < 400 && !w.isOver; ++i) {
        Frames(1);
        worst = std::max(worst, OffLine(At(w), start, target));
        passed = passed || (At(w) - start).Length() > (target - start).Length() + 1;
    }
    ASSERT_TRUE(w.isOver);
    EXPECT_LT(worst, 1e-3f);
    EXPECT_TRUE(passed);
    // The dash ends 100 units past the target, along the line.
    const eng::Vec2 dir = (target - start).Normalized();
    EXPECT_NEAR((At(w) - (target + dir * 100)).Length(), 0, 1e-2f);
    Frames(2);
    EXPECT_EQ(w.shootCount, 49);
    // A blade flies once: a later launch ends without moving it.
    const eng::Vec2 rest = At(w);
    w.BeginFlight(start);
    Frames(10);
    EXPECT_EQ(At(w), rest);
    EXPECT_EQ(w.shootCount, 48);
}

TEST_F(WeaponFlyTest, ASideCurveBendsOffTheLineByTheDrawnOffset) {
    Unit& owner = PlaceWith("WtBlade", {0, 0}, 0, {});
    Frames(1);
    WeaponFly& w = Companion<WeaponFly>(owner);
    const eng::Vec2 start = At(w);
    const eng::Vec2 target = start + eng::Vec2{20, 0};
    eng::Random::Script({1, 10});
    w.BeginFlight(target);
    float most = 0;
    for (int i = 0; i < 400 && !w.isOver; ++i) {
        Frames(1);
        if (At(w).x < target.x - 0.5f) most = std::max(most, At(w).y - start.y);
    }
    // Control point 7 up at 70 %: the curve's highest point is half of that.
    EXPECT_NEAR(most, 3.5f, 0.05f);
}

TEST_F(WeaponFlyTest, ALaunchAtItsOwnPositionStaysPut) {
    Unit& owner = PlaceWith("WtBlade", {0, 0}, 0, {});
    Frames(1);
    WeaponFly& w = Companion<WeaponFly>(owner);
    const eng::Vec2 start = At(w);
    w.BeginFlight(start);
    const int frames = FramesUntil([&] { return w.isOver; }, 1000);
    EXPECT_GT(frames, 100);
    EXPECT_EQ(At(w), start);
    EXPECT_EQ(w.dashEnd, w.transform().position());
}

TEST_F(WeaponFlyTest, TouchedTwiceAtRestItListsTwiceAndOneExitRemovesOne) {
    Unit& owner = PlaceWith("WtBlade", {0, 0}, 0, {});
    Unit& twin = Place("WtTwin", {30, 0}, 1);
    Unit& friendUnit = Place("WtTarget", {30, 0}, 0);
    Frames(1);
    WeaponFly& w = Companion<WeaponFly>(owner);
    MoveTo(twin, {0.5f, 1.5f});
    MoveTo(friendUnit, {0.5f, 1.5f});
    Frames(1);
    ASSERT_EQ(w.touchingUnits.size(), 2u);  // the friend is not listed
    EXPECT_EQ(w.touchingUnits[0], eng::Handle<Unit>(&twin));
    MoveTo(twin, {1.7f, 1.5f});  // only the left box still touches
    Frames(1);
    EXPECT_EQ(w.touchingUnits.size(), 1u);
    EXPECT_EQ(Hp(twin), 1000);  // a resting blade strikes nobody
}

TEST_F(WeaponFlyTest, InFlightItStrikesOnContactOncePerTouchAndListsNothing) {
    Unit& owner = PlaceWith("WtBlade", {0, 0}, 0, {.attack = 30});
    Unit& foe = PlaceWith("WtTarget", {10, 1.5f}, 1, {});
    Unit& twin = PlaceWith("WtTwin", {16, 1.5f}, 1, {});
    Frames(1);
    WeaponFly& w = Companion<WeaponFly>(owner);
    eng::Random::Script({0, 10});
    w.BeginFlight(At(w) + eng::Vec2{20, 0});
    FramesUntil([&] { return w.isOver; }, 1000);
    EXPECT_EQ(Hp(foe), 1000 - 30);
    EXPECT_EQ(Hp(twin), 1000 - 60);  // two boxes, two strikes
    EXPECT_TRUE(w.touchingUnits.empty());
}

TEST_F(WeaponFlyTest, ItsTimerRunsOnPlainFrameTime) {
    ASSERT_FLOAT_EQ(BalanceConfig::gameSpeed, 1.8f);
    Unit& owner = PlaceWith("WtBlade", {0, 0}, 0, {});
    Frames(1);
    WeaponFly& w = Companion<WeaponFly>(owner);
    w.readyTimer = 0;
    w.isReady = false;
    Frames(60);
    EXPECT_NEAR(w.readyTimer, 1.0f, 1e-3f);
    EXPECT_FALSE(w.isReady);
    Frames(61);  // past the 2 s interval
    EXPECT_TRUE(w.isReady);
    EXPECT_LT(w.readyTimer, 0.05f);
}
