// Straight flyers: the flying sword's own direction, the palm blast's strike on what it
// already touches and its push, the wave's share of attack and its shove, strikes again on
// re-entry, and the blast and wave thrown in an arc, which strike nothing.
#include "combat/throws/throw_cjb.hpp"
#include "combat/throws/throw_fj.hpp"
#include "combat/throws/throw_pk.hpp"
#include "core/damage_flags.hpp"
#include "throw_kinds_fixture.hpp"

using namespace throws_testing;

namespace {
class StraightFlyersTest : public ThrowKindsTest {};
}  // namespace

TEST_F(StraightFlyersTest, ASwordFliesTheWayItsSpeedPointsWhateverItsOwnerFaces) {
    Fighter hero = MakeFighter(0, {0, 20, 0}, "hero");
    hero.unit->faceX = 1;
    Fighter foe = MakeFighter(1, {-10, 0, 0}, "foe");
    Fighter behind = MakeFighter(1, {10, 0, 0}, "behind");
    auto* sword = Make<ThrowFJ>("throw_fj", {0, 0, 0});
    sword->damage = 12;
    eng::Handle<ThrowFJ> h(sword);
    sword->LaunchStraight(hero.unit, 40, -15);
    Frames(60);
    ASSERT_TRUE(h);
    EXPECT_NEAR(X(*h), -15, 0.01f);
    // It passed through the foe, striking it once for its amount as an outer hit.
    ASSERT_EQ(foe.log->hits.size(), 1u);
    EXPECT_EQ(foe.log->hits[0].amount, 12);
    EXPECT_EQ(foe.log->hits[0].flags, DamageFlags::WaiGong);
    EXPECT_EQ(foe.log->hits[0].distance, AttackDistance::Far);
    EXPECT_TRUE(behind.log->hits.empty());
    Frames(110);
    EXPECT_FALSE(h);
}

TEST_F(StraightFlyersTest, APalmBlastStrikesWhatItTouchesAtItsLaunchOnceAndPushesIt) {
    Fighter hero = MakeFighter(0, {-20, 20, 0}, "hero");
    Fighter foe = MakeFighter(1, {0.3f, 0, 0}, "foe");
    eng::Rigidbody& body = Loose(foe);
    auto* palm = Make<ThrowPK>("throw_pk", {0, 0, 0});
    palm->SetOwner(hero.unit);
    palm->damage = 20;
    Frames(2);
    ASSERT_EQ(palm->touching.size(), 1u);
    EXPECT_TRUE(foe.log->hits.empty());
    palm->LaunchAndHitListed(hero.unit, 40, 30, false);
    ASSERT_EQ(foe.log->hits.size(), 1u);
    EXPECT_EQ(foe.log->hits[0].amount, 20);
    EXPECT_EQ(foe.log->hits[0].flags, DamageFlags::NeiGong);
    EXPECT_TRUE(palm->touching.empty());
    // Pushed away from the owner, who stands to its left: 50 sideways, 20 up, at mass 1.
    EXPECT_TRUE(InHitback(foe));
    EXPECT_NEAR(body.velocity().x, 50, 0.5f);
    EXPECT_NEAR(body.velocity().y, 20, 0.5f);
    Frames(30);
    EXPECT_EQ(foe.log->hits.size(), 1u);
}

TEST_F(StraightFlyersTest, AnAnsweredPalmBlastGivesNeitherBlowNorPush) {
    // The owner faces left: the blast flies left.
    Fighter hero = MakeFighter(0, {20, 20, 0}, "hero");
    Fighter foe = MakeFighter(1, {-6, 0, 0}, "foe");
    auto answer = std::make_shared<ThrowAnswer>(1);
    foe.unit->psvSkills.insert(foe.unit->psvSkills.begin(), answer);
    auto* palm = Make<ThrowPK>("throw_pk", {0, 0, 0});
    palm->damage = 20;
    palm->LaunchAndHitListed(hero.unit, 40, 30, false);
    Frames(30);
    EXPECT_EQ(answer->answers, 1);
    EXPECT_TRUE(foe.log->hits.empty());
    EXPECT_FALSE(InHitback(foe));
}

TEST_F(StraightFlyersTest, AWaveStrikesWithAShareOfAttackByItsSizeAndShovesAway) {
    Fighter hero = MakeFighter(0, {-20, 20, 0}, "hero");
    hero.unit->attributes->SetBaseStats(100, 155, 0, 0, 0, 9, 0);
    Fighter foe = MakeFighter(1, {0.3f, 0, 0}, "foe");
    eng::Rigidbody& body = Loose(foe);
    auto* wave = Make<ThrowCJB>("throw_cjb", {0, 0, 0});
    wave->transform().SetLocalScale({2, 2, 1});
    wave->SetOwner(hero.unit);
    Frames(2);
    wave->LaunchStraight(hero.unit, 40, 30);
    // (2 × 155) / 100 in whole numbers, and an impulse of 5 × 2 to the right.
    ASSERT_EQ(foe.log->hits.size(), 1u);
    EXPECT_EQ(foe.log->hits[0].amount, 3);
    EXPECT_EQ(foe.log->hits[0].flags, DamageFlags::NeiGong);
    EXPECT_NEAR(body.velocity().x, 10, 0.2f);
    EXPECT_FALSE(InHitback(foe));
}

TEST_F(StraightFlyersTest, AnEnemyThatLeavesAndComesBackIsStruckAgain) {
    Fighter hero = MakeFighter(0, {0, 20, 0}, "hero");
    Fighter foe = MakeFighter(1, {8, 0, 0}, "foe");
    auto* sword = Make<ThrowFJ>("throw_fj", {0, 0, 0});
    sword->damage = 5;
    sword->LaunchStraight(hero.unit, 40, 15);
    Frames(60);
    ASSERT_EQ(foe.log->hits.size(), 1u);
    // The foe steps ahead of the sword into its path again.
    foe.unit->transform().SetPosition({25, 0, 0});
    Frames(60);
    EXPECT_EQ(foe.log->hits.size(), 2u);
}

TEST_F(StraightFlyersTest, ABlastOrWaveThrownInAnArcStrikesNothingAndLands) {
    for (const char* templ : {"throw_pk", "throw_cjb"}) {
        SCOPED_TRACE(templ);
        Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
        Fighter foe = MakeFighter(1, {10, 0, 0}, "foe");
        Fighter midway = MakeFighter(1, {5, 6.6f, 0}, "midway");
        Throw* t = Make<Throw>(templ, {0, 0, 0});
        t->damage = 20;
        eng::Handle<Throw> h(t);
        t->Launch(hero.unit, nullptr, foe.unit, true);
        Frames(70);
        EXPECT_FALSE(h);
        EXPECT_TRUE(midway.log->hits.empty());
        EXPECT_TRUE(foe.log->hits.empty());
        for (Fighter* f : {&hero, &foe, &midway}) scene.Destroy(&f->unit->object());
        Frames(1);
    }
}
