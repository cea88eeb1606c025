// The homing fire ball: it speeds up as it chases, explodes on its target, strikes nothing once
// it has gone too far, strikes at its launch what touched it while it waited, and bursts when
// its target is gone.
#include "combat/throws/throw_hhuo.hpp"
#include "core/damage_flags.hpp"
#include "throw_kinds_fixture.hpp"

using namespace throws_testing;

namespace {
class HomingBallTest : public ThrowKindsTest {
  protected:
    HomingBallTest() { hero = MakeFighter(0, {0, 30, 0}, "hero"); }
    // A ball that waits where the skill hangs it, bound to the owner, as the skill binds it.
    ThrowHHuo* Ball(eng::Vec3 at) {
        ThrowHHuo* b = Make<ThrowHHuo>("throw_hhuo", at);
        b->SetOwner(hero.unit);
        b->damage = 14;
        return b;
    }
    Fighter hero;
};
}  // namespace

TEST_F(HomingBallTest, ABallTwentyUnitsFromAStandingTargetExplodesOnItAfterAboutTwoSeconds) {
    Fighter foe = MakeFighter(1, {20, 0, 0}, "foe");
    eng::Handle<ThrowHHuo> b = Ball({0, 0, 0});
    b->Launch(hero.unit, nullptr, foe.unit, true);
    const int frames = FramesUntil([&] { return !b; }, 400);
    // 5t + 1.5t² comes within 1 unit after about 2.26 s; the ball's reach touches the target's
    // box a little before, so the blast comes with its blow.
    EXPECT_GT(frames, 125);
    EXPECT_LT(frames, 140);
    EXPECT_EQ(foe.log->hits.size(), 1u);
    for (const auto& hit : foe.log->hits) {
        EXPECT_EQ(hit.amount, 14);
        EXPECT_EQ(hit.flags, DamageFlags::NeiGong);
    }
    EXPECT_EQ(CountNamed(scene, "throw_fsm_spark") + CountNamed(scene, "FxBlast"), 1);
}

TEST_F(HomingBallTest, ABallWhoseTargetRunsAwayBurstsHarmlesslyEightyUnitsOut) {
    Fighter foe = MakeFighter(1, {20, 0, 0}, "foe");
    eng::Handle<ThrowHHuo> b = Ball({0, 0, 0});
    b->Launch(hero.unit, nullptr, foe.unit, true);
    const int frames = FramesUntil(
        [&] {
            if (!b) return true;
            foe.unit->transform().SetPosition({X(*b) + 20, 0, 0});
            return false;
        },
        1200);
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(foe.log->hits.empty());
    // 80 units at 5t + 1.5t²: a little over 5.8 s.
    EXPECT_NEAR(frames / 60.0f, 5.85f, 0.1f);
}

TEST_F(HomingBallTest, AnEnemyTouchedWhileItWaitedIsStruckAtTheLaunch) {
    Fighter near = MakeFighter(1, {0, 0, 0}, "near");
    Fighter aim = MakeFighter(1, {30, 0, 0}, "aim");
    eng::Handle<ThrowHHuo> b = Ball({0, 0.5f, 0});
    Frames(2);
    ASSERT_EQ(b->touching.size(), 1u);
    EXPECT_TRUE(near.log->hits.empty());
    b->Launch(hero.unit, nullptr, aim.unit, true);
    EXPECT_EQ(near.log->hits.size(), 1u);
    Frames(1);
    EXPECT_FALSE(b);
    EXPECT_TRUE(aim.log->hits.empty());
}

TEST_F(HomingBallTest, ABallWhoseTargetIsDestroyedBurstsAsAtTheEndOfItsRange) {
    Fighter foe = MakeFighter(1, {20, 0, 0}, "foe");
    eng::Handle<ThrowHHuo> b = Ball({0, 0, 0});
    b->Launch(hero.unit, nullptr, foe.unit, true);
    Frames(30);
    ASSERT_TRUE(b);
    scene.Destroy(&foe.unit->object());
    Frames(2);
    EXPECT_FALSE(b);
    EXPECT_EQ(CountNamed(scene, "throw_fsm_spark") + CountNamed(scene, "FxBlast"), 1);
}
