// The leap slam: no cast without an enemy near, the rise, the dive and the stop with their
// timings, the slam's forces and blow by distance, where a walking boss and a missed ray land,
// and a dive whose candidate went in the rise.
#include "skills/active/leap_slam_skill.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "combat/fight_fixture.hpp"
#include "combat/states/fly_by_hit_state.hpp"
#include "combat/states/skill_state.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"
#include "engine/animation/animator.hpp"

namespace {

// The timing tests cast through the state machine and count frames of 1/60 s: 60 for the rise, 30
// for the dive, 120 until the stop. The others begin the cast directly, kill the caster's tweens
// and call the landing or the dive by hand, which checks one phase without waiting for those
// before it. Units have no brain and no gravity, so they move only when the skill or the test
// moves them. The library is set as the shared instance because the skill and the hits take their
// effects from it.
class LeapSlamTest : public fight_testing::FightTest {
  protected:
    LeapSlamTest() {
        AddPlace({{-40, 0}, {40, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        shelf.effects.assign(26, eng::TemplateRef());
        shelf.effects[LeapSlamSkill::kSlamEffect] = "FxLandDust";
        shelf.effects[TemplateLibrary::kHitEffect] = "FxHit";
        shelf.effects[TemplateLibrary::kDeathEffect] = "FxDeath";
        TemplateLibrary::instance = &shelf;
    }
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        u.rb->SetGravityScale(0);
        // With 1000 hit points and an attack of 50, the blow of 4 x attack is 200 at its
        // strongest, so nobody dies of one slam.
        u.attributes->SetBaseStats(1000, 50, 0, 0, 0, 0, 100);
        u.attributes->crtBase = 0;
        return u;
    }
    std::shared_ptr<LeapSlamSkill> Slam(Unit& caster) {
        auto s = std::make_shared<LeapSlamSkill>();
        s->Bind(caster);
        // A new skill starts with 6 on its cooldown, which would otherwise have to run out first.
        s->cooldownLeft = 0;
        return s;
    }
    static eng::Vec3 At(Unit& u) { return u.transform().position(); }
    static int Hp(Unit& u) { return u.attributes->GetHp(); }
};

}  // namespace

TEST_F(LeapSlamTest, NothingWithinThirtyRefusesAndStartsNoCooldown) {
    Unit& caster = Still({0, 0}, 1);
    // Exactly 30 away already counts as out of reach.
    Still({30, 0}, 0);
    auto s = Slam(caster);
    EXPECT_FALSE(Fsm(caster).TryCastSkill(s, nullptr));
    EXPECT_FLOAT_EQ(s->cooldownLeft, 0);
    Frames(60);
    EXPECT_NEAR(At(caster).y, 0, 0.02f);
    EXPECT_EQ(LeapSlamSkill().cooldownLeft, 6);
}

TEST_F(LeapSlamTest, RisesForASecondDivesInHalfAndStopsTwoSecondsAfterLanding) {
    Unit& caster = Still({0, 0}, 1);
    Unit& foe = Still({12, 0}, 0);
    foe.transform().SetPosition({12, 0, 0});
    auto s = Slam(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    // Half of the one-second rise to 20: 20 x 0.5 x 0.5 = 5.
    Frames(30);
    EXPECT_NEAR(At(caster).y, 5, 0.5f);  // an ease-in: a quarter of the way at half time
    Frames(30);
    EXPECT_NEAR(At(caster).y, 20, 0.4f);
    // The dive takes 30 frames; one more lets the landing take effect.
    Frames(31);
    // On the ground beside the foe, spell replayed at double speed.
    EXPECT_NEAR(At(caster).x, 12, 1e-3f);
    EXPECT_NEAR(At(caster).y, 0, 0.02f);
    EXPECT_FLOAT_EQ(caster.animator->speed(), 2);
    EXPECT_TRUE(Fsm(foe).HasActiveState<FlyByHitState>());
    EXPECT_TRUE(Fsm(caster).HasActiveState<SkillState>());
    // Landing came at about frame 90, so the stop is due near frame 210: this reaches 209, still
    // casting, and the next four pass it.
    Frames(118);
    EXPECT_TRUE(Fsm(caster).HasActiveState<SkillState>());
    Frames(4);
    EXPECT_FALSE(Fsm(caster).HasActiveState<SkillState>());
    EXPECT_TRUE(s->isReady);
    // Ending the cast leaves the animator at the doubled speed.
    EXPECT_FLOAT_EQ(caster.animator->speed(), 2);
}

TEST_F(LeapSlamTest, TheSlamFlingsAndHurtsByDistanceWithinItsBox) {
    Unit& caster = Still({0, 0}, 1);
    Unit& onTop = Still({1, 0}, 0);
    Unit& sideways = Still({-20, 0}, 0);
    Unit& mid = Still({-8, 0}, 0);
    Unit& friendUnit = Still({0.5f, 0}, 1);
    auto s = Slam(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    // Stops the rise and what would follow it, so the slam happens at the starting point and only
    // once.
    eng::Tweens::KillAll(&caster.object());
    s->OnLanded();
    // d = max(1, half the distance): forces 20 / d + 10 and 100 / d + 20; blow 4 x attack / d.
    const float mass = onTop.rb->mass();
    // Velocity times mass gives back the impulse. At distance 1, d is held at 1: 20 + 10 across,
    // 100 + 20 up, and a blow of 4 x 50 = 200. It is read before any frame runs, so no physics
    // step has altered it.
    EXPECT_NEAR(onTop.rb->velocity().x * mass, 30, 0.05f);
    EXPECT_NEAR(onTop.rb->velocity().y * mass, 120, 0.05f);
    EXPECT_EQ(1000 - Hp(onTop), 200);
    // At distance 8, d is 4: 5 + 10 across, 25 + 20 up, and a blow of 200 / 4 = 50. The minus sign
    // shows the push goes away from the caster.
    EXPECT_NEAR(mid.rb->velocity().x * mass, -15, 0.05f);
    EXPECT_NEAR(mid.rb->velocity().y * mass, 45, 0.05f);
    EXPECT_EQ(1000 - Hp(mid), 50);
    EXPECT_EQ(Hp(sideways), 1000);
    EXPECT_FALSE(Fsm(sideways).HasActiveState<FlyByHitState>());
    EXPECT_EQ(Hp(friendUnit), 1000);
}

TEST_F(LeapSlamTest, WhereTheDiveLands) {
    struct Case {
        const char* what;
        eng::Vec2 foe;
        bool walking;
        eng::Vec2 landing;
    };
    const Case cases[] = {
        {"standing: on the foe's ground point", {10, 3}, false, {10, 0}},
        {"walking: five beyond the foe", {10, 0}, true, {15, 0}},
        {"walking, foe on the left", {-10, 0}, true, {-15, 0}},
        {"no ground below: at the aim", {-45, 0}, false, {-45, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A foe at -45 is beyond the ground's end at -40 and more than 30 from the origin, so that
        // caster starts at -30 to have it in reach.
        Unit& caster = Still({c.foe.x < -40 ? -30.0f : 0.0f, 0}, 1);
        Unit& foe = Still(c.foe, 0);
        auto s = Slam(caster);
        ASSERT_TRUE(s->BeginCast(nullptr));
        // The direct BeginCast leaves the state machine free, so the caster can walk while
        // casting. The goal lies past the foe, so it walks towards the foe's side.
        if (c.walking) Fsm(caster).WalkTo({c.foe.x * 3, 0, 0});
        ASSERT_EQ(Fsm(caster).IsIdle(), !c.walking);
        eng::Tweens::KillAll(&caster.object());
        s->Dive();
        EXPECT_NEAR(s->landingPoint.x, c.landing.x, 1e-3f);
        EXPECT_NEAR(s->landingPoint.y, c.landing.y, 1e-3f);
        // The dive's tween is dropped too: only the landing point it chose matters here.
        eng::Tweens::KillAll(&caster.object());
        scene.Destroy(&caster.object());
        scene.Destroy(&foe.object());
        Frames(1);
    }
}

TEST_F(LeapSlamTest, ACandidateGoneInTheRiseGivesTheNextOrAFallStraightDown) {
    Unit& caster = Still({0, 0}, 1);
    Unit& nearest = Still({6, 0}, 0);
    Unit& next = Still({-9, 0}, 0);
    auto s = Slam(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    Frames(20);
    scene.Destroy(&nearest.object());
    // Frame 60, the end of the rise: the target is chosen only now, so the foe at -9 takes the
    // place of the one destroyed at frame 20.
    Frames(40);
    EXPECT_NEAR(s->landingPoint.x, -9, 1e-3f);
    Frames(40);
    EXPECT_NEAR(At(caster).x, -9, 1e-3f);

    // Every candidate gone: straight down.
    Unit& boss = Still({20, 0}, 1);
    Unit& only = Still({30, 0}, 0);
    (void)next;
    auto t = Slam(boss);
    ASSERT_TRUE(Fsm(boss).TryCastSkill(t, nullptr));
    Frames(20);
    scene.Destroy(&only.object());
    // Frame 90 ends the dive; with nobody to aim at, x stays at 20.
    Frames(70);
    EXPECT_NEAR(At(boss).x, 20, 1e-3f);
    EXPECT_NEAR(At(boss).y, 0, 0.02f);
}

TEST_F(LeapSlamTest, TheRiseAndTheStopDieWithTheCaster) {
    Unit& caster = Still({0, 0}, 1);
    Still({6, 0}, 0);
    auto s = Slam(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    Frames(10);
    scene.Destroy(&caster.object());
    // Together with the first ten, these frames cover the rise, the dive and the wait for the
    // stop. The test's own pointer keeps the skill readable after its caster is gone; a dive would
    // have set the landing point to the living foe's 6.
    Frames(200);
    EXPECT_EQ(s->landingPoint.x, 0);
}
