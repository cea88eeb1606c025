// The curving sword: it grows on the spot, follows its curve one point a frame, dashes on for
// at most forty frames, strikes what it crosses, ends when its target is gone before it flies,
// and stands on its end when the flight is too short for a step.
#include <cmath>
#include <deque>

#include "combat/throws/throw_bjfj.hpp"
#include "core/damage_flags.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/core/random.hpp"
#include "throw_kinds_fixture.hpp"

using namespace throws_testing;

namespace {
class CurvingSwordTest : public ThrowKindsTest {
  protected:
    CurvingSwordTest() {
        hero = MakeFighter(0, {0, 0, 0}, "hero");
        foe = MakeFighter(1, {20, 10, 0}, "foe");
    }
    ~CurvingSwordTest() override { eng::Random::ClearScript(); }
    // Ten units above the owner, as the launchers put it; the bend side and offset scripted.
    ThrowBJFJ* Launch(int bendSide, Unit& at) {
        ThrowBJFJ* s = Make<ThrowBJFJ>("throw_bjfj", {0, 10, 0});
        s->damage = 6;
        s->LaunchAt(hero.unit, &at);
        eng::Random::Script(std::deque<double>{double(bendSide), 15});
        return s;
    }
    // The frames of the growth: the flight begins with the last of them.
    void Grow() { Frames(30); }
    Fighter hero, foe;
};
}  // namespace

TEST_F(CurvingSwordTest, ItGrowsOnTheSpotThenStepsOnePointAFrameAndDashesAtMostFortyFrames) {
    eng::Handle<ThrowBJFJ> s = Launch(0, *foe.unit);
    Frames(10);
    EXPECT_NEAR(X(*s), 0, 1e-4f);
    EXPECT_NEAR(Y(*s), 10, 1e-4f);
    EXPECT_LT(s->transform().localScale().x, 2);
    Frames(20);
    ASSERT_TRUE(s->isFlying);
    EXPECT_NEAR(s->transform().localScale().x, 2, 1e-4f);
    EXPECT_EQ(s->stepCount, 10);
    EXPECT_EQ(s->bendSide, 0);
    // Two frames of waiting, then the eleven points of the curve, one a frame, on the
    // straight line to the target; the blade points along its way.
    std::vector<float> xs;
    for (int i = 0; i < 13; ++i) {
        Frames(1);
        xs.push_back(X(*s));
        EXPECT_NEAR(Y(*s), 10, 1e-3f);
    }
    EXPECT_NEAR(xs[1], 0, 1e-3f);
    // Half-way along the curve: its control point sits at 0.7 of the way.
    EXPECT_NEAR(xs[6], 12, 1e-3f);
    EXPECT_NEAR(xs[11], 20, 1e-3f);
    EXPECT_NEAR(std::fmod(s->transform().rotation() + 360, 360), 270, 1e-2f);
    // The dash: 500 units a second up to 100 units on, then still, 41 steps in all.
    EXPECT_NEAR(xs[12], 20 + 500 / 60.0f, 1e-2f);
    const int left = FramesUntil([&] { return !s; }, 200);
    EXPECT_EQ(left + 1, 41);
}

TEST_F(CurvingSwordTest, ATargetGoneWhileItGrowsEndsItUnmoved) {
    eng::Handle<ThrowBJFJ> s = Launch(1, *foe.unit);
    Frames(12);
    scene.Destroy(&foe.unit->object());
    Frames(17);
    ASSERT_TRUE(s);
    Frames(2);
    EXPECT_FALSE(s);
}

TEST_F(CurvingSwordTest, AFlightTooShortForAStepStandsOnItsEndAndDashesOn) {
    foe.unit->transform().SetPosition({1.5f, 10, 0});
    eng::Handle<ThrowBJFJ> s = Launch(1, *foe.unit);
    Grow();
    EXPECT_EQ(s->stepCount, 0);
    ASSERT_GT(FramesUntil([&] { return X(*s) != 0; }, 10), 0);
    EXPECT_NEAR(X(*s), 1.5f, 1e-3f);
    EXPECT_NEAR(Y(*s), 10, 1e-3f);
    Frames(20);
    // The dash went the way of its one step: to the right, 100 units.
    ASSERT_TRUE(s);
    EXPECT_NEAR(X(*s), 101.5f, 1e-2f);
    Frames(30);
    EXPECT_FALSE(s);
}

TEST_F(CurvingSwordTest, TheCurveEndsWhereTheTargetStoodAndTheDashStrikesAgain) {
    eng::Handle<ThrowBJFJ> s = Launch(0, *foe.unit);
    Grow();
    // The target steps on to where the dash will stop once the flight has begun.
    Frames(1);
    foe.unit->transform().SetPosition({120, 10, 0});
    Fighter stand = MakeFighter(1, {20, 10, 0}, "stand");
    Frames(14);
    EXPECT_EQ(stand.log->hits.size(), 1u);
    EXPECT_TRUE(foe.log->hits.empty());
    Frames(60);
    EXPECT_FALSE(s);
    EXPECT_EQ(stand.log->hits.size(), 1u);
    ASSERT_EQ(foe.log->hits.size(), 1u);
    EXPECT_EQ(foe.log->hits[0].amount, 6);
    EXPECT_EQ(foe.log->hits[0].flags, DamageFlags::WaiGong);
}

TEST_F(CurvingSwordTest, AnEnemyCrossedByTheCurveAndTheDashIsStruckTwice) {
    Fighter wide = MakeFighter(1, {0, 0, 0}, "wide");
    Launch(0, *foe.unit);
    Grow();
    Frames(2);
    // A long body on the line the sword follows: in it on the curve, out past the target,
    // and in again where the dash stops.
    wide.unit->transform().SetPosition({10, 10, 0});
    Frames(8);
    wide.unit->transform().SetPosition({120, 10, 0});
    Frames(30);
    EXPECT_EQ(wide.log->hits.size(), 2u);
}

TEST_F(CurvingSwordTest, ItLeavesVulnerabilityOnlyWithItsPerkUpgrade) {
    for (int bits : {0, PerkSystem::kBit1, PerkSystem::kBit2}) {
        SCOPED_TRACE(bits);
        PerkSystem::ResetInstance();
        Fighter target = MakeFighter(1, {20, 10, 0}, "target");
        target.unit->bufferHandle = std::make_shared<BuffHandler>();
        target.unit->bufferHandle->BindUnit(*target.unit);
        GivePerk(*hero.unit, &PerkSystem::throwBJFJMask, bits);
        eng::Handle<ThrowBJFJ> s = Launch(0, *target.unit);
        Frames(90);
        EXPECT_FALSE(s);
        ASSERT_EQ(target.log->hits.size(), 1u);
        const bool vulnerable = target.unit->bufferHandle->GetSlot0DamageFactor() > 0;
        EXPECT_EQ(vulnerable, bits == PerkSystem::kBit2);
        scene.Destroy(&target.unit->object());
        Frames(1);
    }
}
