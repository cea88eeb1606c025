// The falling wheel: stronger the farther below its owner it strikes, spinning the way it
// flies, through every enemy on its arc, and off its arc when a trait knocks it.
#include <algorithm>
#include <cmath>

#include "combat/throws/throw_fhl.hpp"
#include "core/damage_flags.hpp"
#include "throw_kinds_fixture.hpp"

using namespace throws_testing;

namespace {
class FallingWheelTest : public ThrowKindsTest {
  protected:
    FallingWheelTest() { hero = MakeFighter(0, {0, 0, 0}, "hero"); }
    // Half the owner's height up and 5 units out, aimed 15 further and 50 down.
    ThrowFHL* Wheel(bool right) {
        const float side = right ? 1.0f : -1.0f;
        ThrowFHL* w = Make<ThrowFHL>("throw_fhl", {5 * side, 1, 0});
        w->damage = 10;
        w->LaunchArc(hero.unit, {20 * side, -50, 0});
        return w;
    }
    Fighter hero;
};
}  // namespace

TEST_F(FallingWheelTest, TheDropFactorGrowsWithTheFallBelowTheOwner) {
    hero.unit->transform().SetPosition({0, 7, 0});
    ThrowFHL* w = Wheel(true);
    EXPECT_EQ(w->launchHeight, 7);
    struct Case {
        float y;
        float factor;
        int amount;
    };
    for (const Case& c : {Case{12, 0.5f, 5}, Case{7, 1.5f, 15}, Case{-43, 16.5f, 165}}) {
        SCOPED_TRACE(c.y);
        EXPECT_NEAR(w->DropFactor(c.y), c.factor, 1e-4f);
        // A blow struck there.
        Fighter foe = MakeFighter(1, {40, 40, 0}, "foe");
        w->transform().SetPosition({0, c.y, 0});
        w->HitUnit(*foe.unit);
        ASSERT_EQ(foe.log->hits.size(), 1u);
        EXPECT_EQ(foe.log->hits[0].amount, c.amount);
        EXPECT_EQ(foe.log->hits[0].flags, DamageFlags::WaiGong);
        scene.Destroy(&foe.unit->object());
    }
}

TEST_F(FallingWheelTest, ItStrikesWhatItPassesHarderBelowAndIsGoneOnLanding) {
    Fighter low = MakeFighter(1, {20, -48, 0}, "low");
    eng::Handle<ThrowFHL> w = Wheel(true);
    float top = Y(*w);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        top = std::max(top, Y(*w));
    }
    // It rose high first.
    EXPECT_GT(top, 5);
    Frames(70);
    EXPECT_FALSE(w);
    ASSERT_EQ(low.log->hits.size(), 1u);
    // Struck near the bottom of a 51-unit fall: about 16 times its amount.
    EXPECT_GT(low.log->hits[0].amount, 150);
}

TEST_F(FallingWheelTest, AWheelThrownRightSpinsClockwiseAndOneThrownLeftTheOtherWay) {
    eng::Handle<ThrowFHL> right = Wheel(true);
    eng::Handle<ThrowFHL> left = Wheel(false);
    Frames(21);
    // 0.35 s: half a turn each.
    EXPECT_NEAR(right->transform().rotation(), -180, 2);
    EXPECT_NEAR(left->transform().rotation(), 180, 2);
    Frames(42);
    EXPECT_LT(right->transform().rotation(), -500);
    EXPECT_GT(left->transform().rotation(), 500);
}

TEST_F(FallingWheelTest, AKnockTakesItOffItsArc) {
    Fighter guard = MakeFighter(1, {8, 10, 0}, "guard");
    guard.unit->psvSkills.insert(guard.unit->psvSkills.begin(), std::make_shared<ThrowAnswer>(1));
    eng::Handle<ThrowFHL> w = Wheel(true);
    const int n = FramesUntil([&] { return !guard.log->hits.empty(); }, 120);
    ASSERT_GT(n, 0);
    EXPECT_TRUE(w->isBack);
    // The arc would have landed it 2 s after its launch; knocked, it is still about.
    Frames(150 - n);
    ASSERT_TRUE(w);
    EXPECT_GT(Y(*w), -45);
    Frames(60 * 4);
    EXPECT_FALSE(w);
}
