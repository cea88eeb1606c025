// Freeze, stun, fall, throw-down, knock-back and fling on units of the shipped templates.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/states/discarded_state.hpp"
#include "combat/states/dizzy_state.hpp"
#include "combat/states/drop_state.hpp"
#include "combat/states/fly_by_hit_state.hpp"
#include "combat/states/freeze_state.hpp"
#include "combat/states/hitback_state.hpp"
#include "combat/states/periodic_lift.hpp"
#include "engine/animation/animator.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "states_fixture.hpp"

namespace {
using ControlStatesTest = states_testing::StatesTest;

// ------------------------------------------------------------------------------ freeze

TEST_F(ControlStatesTest, AFreezeHoldsWithoutGravityAndGivesBackGravityOne) {
    // The unit appears just above the ground and gets some frames to settle, so the state begins
    // on a standing body. Many tests below start the same way.
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    Frames(20);
    // Half gravity goes in and 1 comes out, which shows that ending a freeze sets a fixed value
    // and does not put back the one it found.
    u.rb->SetGravityScale(0.5f);
    u.rb->SetVelocity({1, 0});
    Fsm(u).EnterFreezeState();
    EXPECT_EQ(u.rb->gravityScale(), 0);
    EXPECT_TRUE(u.isIgnoreTRN);
    Fsm(u).EndState<FreezeState>();
    EXPECT_EQ(u.rb->gravityScale(), 1);
    EXPECT_FALSE(u.isIgnoreTRN);
}

// ------------------------------------------------------------------------------ stun

struct StunCase {
    // Lengths in seconds of two stuns in a row, then the time that must remain right after the
    // second.
    float first, second, left;
};

TEST_F(ControlStatesTest, AStunIsOnlyEverLengthenedAndKeepsOneStar) {
    // The longer one wins: 3 then 2 leaves 3, and 3 then 4 leaves 4. No frame passes between the
    // two calls, so nothing has been counted off.
    for (StunCase c : {StunCase{3, 2, 3}, StunCase{3, 4, 4}, StunCase{3, 3, 3}}) {
        Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
        Frames(5);
        Fsm(u).EnterDizzyState(c.first);
        DizzyState& dizzy = *Fsm(u).mDizzyState;
        eng::Object* star = dizzy.starEffect.get();
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->name(), "FxStars");
        EXPECT_EQ(u.poseIndex, 7);
        EXPECT_EQ(u.animator->speed(), 0);
        Fsm(u).EnterDizzyState(c.second);
        EXPECT_FLOAT_EQ(dizzy.remaining, c.left) << c.first << " then " << c.second;
        // The same object as before: a second stun reuses the star and does not stack another on
        // it.
        EXPECT_EQ(dizzy.starEffect.get(), star);
        scene.Destroy(&u.object());
        Frames(1);
    }
}

TEST_F(ControlStatesTest, AStunClearedFromOutsideLetsALaterShorterOneRunItsOwnLength) {
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    Frames(5);
    Fsm(u).EnterDizzyState(4);
    Frames(60);
    // Of the 4 s, about 3 are left here. If they survived the clearing, the 2 s stun below would
    // count as the shorter one and last too long.
    Fsm(u).ClearStates();
    EXPECT_EQ(Fsm(u).mDizzyState->starEffect.get(), nullptr);
    Frames(30);
    Fsm(u).EnterDizzyState(2);
    const int n = FramesUntil([&] { return !Fsm(u).HasActiveState<DizzyState>(); });
    // 2 s are 120 frames, plus the update that finds the time used up.
    EXPECT_NEAR(n, 121, 2);
    EXPECT_EQ(u.poseIndex, 0);
    EXPECT_GT(u.animator->speed(), 0);
}

TEST_F(ControlStatesTest, AShortStunEndsOnItsThirdUpdate) {
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    Frames(5);
    Fsm(u).EnterDizzyState(0.1f);
    // A handle turns false when its object is destroyed, which a raw pointer could not show.
    eng::Handle<eng::Object> star = Fsm(u).mDizzyState->starEffect;
    // Two steps of 0.05 s use up the 0.1 s, yet the state is still active after them; the third
    // update ends it.
    for (int update = 1; update <= 3; ++update) {
        scene.StepFrames(1, 0.05f);
        EXPECT_EQ(Fsm(u).HasActiveState<DizzyState>(), update < 3) << "update " << update;
    }
    scene.StepFrames(1, 0.05f);
    EXPECT_FALSE(star);  // removed at the end of that frame
}

TEST_F(ControlStatesTest, TheStarsFollowTheMountOrSitOnTopOfTheBoxWithoutOne) {
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    Unit& bare = Spawn("unit_bandit", {6, 0.02f}, 1);
    // Without this child the stun has to place its star by the unit's box.
    scene.Destroy(bare.object().FindChild(DizzyState::kStarMountChild));
    Frames(5);
    Fsm(u).EnterDizzyState(1);
    Fsm(bare).EnterDizzyState(1);
    // Moved by something else while stunned.
    u.transform().Translate({0, 3, 0});
    Frames(1);
    const eng::Vec3 mount =
        u.object().FindChild(DizzyState::kStarMountChild)->transform().position();
    eng::Object* star = Fsm(u).mDizzyState->starEffect.get();
    ASSERT_NE(star, nullptr);
    EXPECT_NEAR(star->transform().position().y, mount.y, 1e-3f);
    EXPECT_NEAR(star->transform().position().x, mount.x, 1e-3f);
    // The box's centre at 1.2 plus half its height of 1.2 puts its top, and so the star, 1.8 above
    // the feet.
    eng::Object* bareStar = Fsm(bare).mDizzyState->starEffect.get();
    ASSERT_NE(bareStar, nullptr);
    // The template's box: 1.2 high, centred 1.2 above the feet.
    EXPECT_NEAR(bareStar->transform().position().y - Y(bare), 1.8f, 1e-3f);
    EXPECT_GT(FramesUntil([&] { return !Fsm(bare).HasActiveState<DizzyState>(); }), 0);
}

TEST_F(ControlStatesTest, TheStarsGoWithAUnitDestroyedMidStun) {
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    Frames(5);
    Fsm(u).EnterDizzyState(5);
    // The star is an object of its own, and no state is ended by hand here, so the unit's
    // destruction has to take it along.
    eng::Handle<eng::Object> star = Fsm(u).mDizzyState->starEffect;
    ASSERT_TRUE(star);
    scene.Destroy(&u.object());
    Frames(1);
    EXPECT_FALSE(star);
}

// ------------------------------------------------------------------------------ drop

struct DropCase {
    float fall;
    int damage;
};

TEST_F(ControlStatesTest, AFallHurtsOnlyPastEighteen) {
    // The limit itself is harmless: 18 costs nothing, while 20 costs 30.
    for (DropCase c : {DropCase{18, 0}, DropCase{20, 30}, DropCase{0.5f, 0}}) {
        Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
        Frames(20);
        // Read after the unit has settled, so the small landing from its spawn height stays out of
        // the sum.
        const int before = Hp(u);
        Fsm(u).EnterDropState();
        EXPECT_EQ(u.poseIndex, 4);
        // As if it had started that high; standing still, it lands on the next update.
        Fsm(u).mDropState->startY = Y(u) + c.fall;
        Frames(1);
        EXPECT_FALSE(Fsm(u).HasActiveState<DropState>());
        EXPECT_EQ(before - Hp(u), c.damage) << "fall " << c.fall;
        EXPECT_EQ(u.poseIndex, 0);
        scene.Destroy(&u.object());
        Frames(1);
    }
}

TEST_F(ControlStatesTest, AUnitDroppedFromThirtyFallsLandsAndIsHurt) {
    Unit& u = Spawn("unit_bandit", {0, 30}, 1);
    const int before = Hp(u);
    // It enters the fall by itself once it falls faster than 20.
    ASSERT_GT(FramesUntil([&] { return Fsm(u).HasActiveState<DropState>(); }), 0);
    ASSERT_GT(FramesUntil([&] { return !Fsm(u).HasActiveState<DropState>(); }), 0);
    // Lets the body come to rest before its height is compared with the ground.
    Frames(30);
    EXPECT_NEAR(Y(u), 0, 0.05f);
    // The fall is measured from where the state began, somewhere below 30, so the exact damage is
    // left open.
    EXPECT_GT(before - Hp(u), 0);
}

TEST_F(ControlStatesTest, AStunnedFallerKeepsItsStunnedPose) {
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    Frames(20);
    Fsm(u).EnterDizzyState(5);
    // The fall joins the stun instead of replacing it, and the stunned pose 7 has to win both when
    // the fall begins and when it lands.
    Fsm(u).EnterDropState();
    EXPECT_EQ(u.poseIndex, 7);
    Frames(2);
    EXPECT_FALSE(Fsm(u).HasActiveState<DropState>());
    EXPECT_EQ(u.poseIndex, 7);
}

// ------------------------------------------------------------------------------ discard

struct DiscardCase {
    // The thrower's attack strength, the height fallen and the damage that must result.
    int throwerAttack;
    float drop;
    int damage;
};

TEST_F(ControlStatesTest, AThrowDownHurtsByTheDropAndTheThrowersStrength) {
    // 160 × 0.02 = 3, + 5: 12 × 8 = 96; 49 × 0.02 truncates to 0: 12 × 5; a drop under 1 is 0.
    for (DiscardCase c :
         {DiscardCase{160, 12.7f, 96}, DiscardCase{49, 12.7f, 60}, DiscardCase{160, 0.6f, 0}}) {
        Unit& thrower = Spawn("unit_guard", {-3, 0.02f}, 0, c.throwerAttack);
        Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
        Frames(20);
        const int before = Hp(u);
        Fsm(u).EnterDiscardedState(&thrower);
        EXPECT_EQ(u.poseIndex, 5);
        EXPECT_FLOAT_EQ(u.sprite->transform().localRotation(), -90);
        // Raising the remembered start instead of the unit gives an exact drop without a flight;
        // the unit stands on the ground and so lands on the next update. The height is cut to
        // whole units: 12.7 counts as 12 and 0.6 as 0.
        Fsm(u).mDiscardedState->startPosition.y = Y(u) + c.drop;
        Frames(1);
        DiscardedState& d = *Fsm(u).mDiscardedState;
        EXPECT_TRUE(d.landed);
        EXPECT_EQ(before - Hp(u), c.damage) << c.throwerAttack << " from " << c.drop;
        // Pose 5 belongs to the throw and 6 to lying on the ground; the sprite's quarter turn is
        // undone at the same moment.
        EXPECT_EQ(u.poseIndex, 6);
        EXPECT_FLOAT_EQ(u.sprite->transform().localRotation(), 0);
        // Once only.
        Frames(30);
        EXPECT_EQ(before - Hp(u), c.damage);
        scene.Destroy(&u.object());
        scene.Destroy(&thrower.object());
        Frames(1);
    }
}

TEST_F(ControlStatesTest, AThrowDownEndsTwoSecondsAfterLandingWithDust) {
    Unit& thrower = Spawn("unit_guard", {-3, 0.02f}, 0);
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    Frames(20);
    Fsm(u).EnterDiscardedState(&thrower);
    Frames(1);
    ASSERT_TRUE(Fsm(u).mDiscardedState->landed);
    ASSERT_FALSE(u.trackedEffects.empty());
    eng::Object* dust = u.trackedEffects.back().object.get();
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->name(), "FxLandDust");
    // Even a shrink from 3 to nothing in that time takes about 0.0025 a frame, well inside the
    // tolerance.
    EXPECT_NEAR(dust->transform().localScale().x, 3, 0.01f);  // then it shrinks over 20 s
    const int n = FramesUntil([&] { return !Fsm(u).HasActiveState<DiscardedState>(); });
    EXPECT_NEAR(n, 120, 2);
    EXPECT_EQ(u.poseIndex, 6);  // it lies there until something plays
}

TEST_F(ControlStatesTest, AThrowDownClearedBeforeItsEndLeavesNothingToEnd) {
    Unit& thrower = Spawn("unit_guard", {-3, 0.02f}, 0);
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    Frames(20);
    Fsm(u).EnterDiscardedState(&thrower);
    Frames(30);
    Fsm(u).ClearStates();
    Fsm(u).EnterFreezeState();
    // The landing came on the first frame and its end was due 120 frames later. 30 of them had
    // passed at the clearing, so these go beyond that moment.
    Frames(120);
    // The ending routine found no throw-down; the freeze stays.
    EXPECT_TRUE(Fsm(u).HasActiveState<FreezeState>());
    EXPECT_FALSE(Fsm(u).HasState<DiscardedState>());
}

TEST_F(ControlStatesTest, AThrowerGoneByTheLandingThrowsAsNobody) {
    Unit& first = Spawn("unit_guard", {-3, 0.02f}, 0, 160);
    Unit& second = Spawn("unit_guard", {-6, 0.02f}, 0, 500);
    // High enough to be still in the air when the first thrower is destroyed.
    Unit& u = Spawn("unit_bandit", {0, 20}, 1);
    Frames(2);
    const int before = Hp(u);
    Fsm(u).EnterDiscardedState(&first);
    Fsm(u).EnterDiscardedState(&second);  // the first thrower stays remembered
    EXPECT_EQ(Fsm(u).mDiscardedState->thrower.get(), &first);
    scene.Destroy(&first.object());
    ASSERT_GT(FramesUntil([&] { return Fsm(u).mDiscardedState->landed; }), 0);
    const float drop = Fsm(u).mDiscardedState->startPosition.y - Y(u);
    // The base of 5 per whole unit is all that counts. The first thrower would have made it 5 + 3
    // = 8, the second 5 + 10 = 15, so either one still having a say would show.
    EXPECT_EQ(before - Hp(u), static_cast<int>(drop) * 5);
    EXPECT_EQ(u.killer.get(), nullptr);
}

// ------------------------------------------------------------------------------ knock-back

TEST_F(ControlStatesTest, AKnockBackLastsByItsPushAndTheBodysMass) {
    for (float mass : {1.0f, 2.0f}) {
        Unit& hitter = Spawn("unit_guard", {-2, 0.02f}, 0);
        Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
        // Set before the push, since both the speed it gives and the length of the state depend on
        // the mass.
        u.rb->SetMass(mass);
        Frames(20);
        Fsm(u).EnterHitbackState(&hitter, 20, 10);
        EXPECT_GT(u.rb->velocity().x, 0);  // away from the hitter on its left
        // Speed times mass gives back the push of 10: a mass of 1 rises at 10, a mass of 2 at 5.
        EXPECT_NEAR(u.rb->velocity().y * mass, 10, 1e-3f);
        const int n = FramesUntil([&] { return !Fsm(u).HasActiveState<HitbackState>(); });
        // 60 frames at mass 1 and 30 at mass 2.
        EXPECT_NEAR(n, 60 / mass, 2) << "mass " << mass;
        scene.Destroy(&u.object());
        scene.Destroy(&hitter.object());
        Frames(1);
    }
}

TEST_F(ControlStatesTest, AHitterLevelWithTheUnitPushesLeftAndTheFlungUnitFacesRight) {
    Unit& hitter = Spawn("unit_guard", {0, 0.02f}, 0);
    Unit& u = Spawn("unit_bandit", {5, 0.02f}, 1);
    Frames(20);
    // Moved here just before the push, with no frame between for the physics to part the two
    // bodies. With equal x there is no side to be pushed away from, and left is the choice.
    hitter.transform().SetPosition({5, 0.02f, 0});
    Fsm(u).EnterHitbackState(&hitter, 10, 5);
    EXPECT_LT(u.rb->velocity().x, 0);
    Fsm(u).ClearStates();
    // Turned left first, so that facing right afterwards shows that the fling turned the unit
    // against its flight.
    u.SetFaceLeft(true);
    Fsm(u).EnterFlyByHitState(&hitter, 10, 5);
    EXPECT_LT(u.rb->velocity().x, 0);
    EXPECT_EQ(u.faceX, 1);
}

TEST_F(ControlStatesTest, AFlungUnitSpinsLandsOnItsPlaceAndRisesAfterTwoStillSeconds) {
    Unit& hitter = Spawn("unit_guard", {-2, 0.02f}, 0);
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    Frames(20);
    Fsm(u).EnterFlyByHitState(&hitter, 10, 20);
    EXPECT_EQ(u.currentAction, ActionType::HitFly);
    EXPECT_TRUE(u.isIgnoreTRN);
    Frames(15);
    EXPECT_LT(u.sprite->transform().rotation(), -1);  // turning clockwise
    // Counted from here, so the 15 frames of flight above are not part of n.
    const int n = FramesUntil([&] { return !Fsm(u).HasActiveState<FlyByHitState>(); });
    ASSERT_GT(n, 0);
    // 2 s of rest in all (the moments still at the top count too), after 0.8 s of flight.
    EXPECT_GT(n, 121);
    EXPECT_LT(n, 180);
    EXPECT_FALSE(u.isIgnoreTRN);
    EXPECT_NEAR(Y(u), 0, 0.05f);
    EXPECT_EQ(u.FindPlaceBelow(), Place(0));
    EXPECT_FLOAT_EQ(u.sprite->transform().localRotation(), 0);
}

TEST_F(ControlStatesTest, ASlowFlingOverALedgeStopsOnItInsteadOfFallingThrough) {
    // The hitter stands to the left, so the fling carries the unit to the right along the ledge.
    Unit& hitter = Spawn("unit_guard", {14, kLedgeY + 0.02f}, 0);
    Unit& u = Spawn("unit_bandit", {16, kLedgeY + 0.02f}, 1);
    Frames(20);
    // A soft fling: it comes down onto the ledge at well under 20 per second.
    Fsm(u).EnterFlyByHitState(&hitter, 3, 8);
    ASSERT_GT(FramesUntil([&] { return !Fsm(u).HasActiveState<FlyByHitState>(); }), 0);
    EXPECT_NEAR(Y(u), kLedgeY, 0.05f);
    // Place(0) is the ground, so Place(1) together with the height shows that the ledge held the
    // unit.
    EXPECT_EQ(u.FindPlaceBelow(), Place(1));
}

TEST_F(ControlStatesTest, TheBattleUnitIsFlungWithoutTheSpin) {
    Unit& hitter = Spawn("unit_bandit", {-2, 0.02f}, 1);
    Unit& hero = Hero();
    Frames(20);
    Fsm(hero).EnterFlyByHitState(&hitter, 10, 20);
    // Checked on each frame, because a spin that was undone on landing would not show at the end.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        ASSERT_FLOAT_EQ(hero.sprite->transform().rotation(), 0) << "frame " << i;
    }
}

TEST_F(ControlStatesTest, AFlyingUnitFlungEndsByItsPush) {
    Unit& hitter = Spawn("unit_guard", {-2, 0.02f}, 0);
    Unit& u = Spawn("unit_bandit", {0, 6}, 1);
    u.isFly = true;
    // With no gravity the unit does not come down to rest on the ground, so the time limit from
    // the push has to end the state.
    u.rb->SetGravityScale(0);
    u.rb->SetMass(2);
    Frames(5);
    Fsm(u).EnterFlyByHitState(&hitter, 10, 10);
    // (10 + 10) / (2 × 10) = 1 s, before it has rested 2 s.
    const int n = FramesUntil([&] { return !Fsm(u).HasActiveState<FlyByHitState>(); });
    EXPECT_NEAR(n, 60, 2);
    EXPECT_FALSE(u.isIgnoreTRN);
}

// ------------------------------------------------------------------------------ lift

TEST_F(ControlStatesTest, APeriodicLiftKicksItsBodyEveryTwoSeconds) {
    eng::Object* lantern = scene.CreateObject("Lantern");
    lantern->transform().SetPosition({-30, 20, 0});
    auto& body = lantern->AddComponent<eng::Rigidbody>();
    // Without gravity a change of the vertical speed comes from the lift alone.
    body.SetGravityScale(0);
    lantern->AddComponent<PeriodicLift>();
    std::vector<int> kicks;
    float vy = 0;
    for (int f = 1; f <= 400; ++f) {
        Frames(1);
        // A kick adds about 500 / 60 = 8.3 to the speed in one frame, so a rise of more than 1
        // marks it clearly.
        if (body.velocity().y > vy + 1) kicks.push_back(f);
        vy = body.velocity().y;
    }
    // 400 frames are about 6.7 s, room for three kicks at 121 frames apart and not for a fourth.
    ASSERT_EQ(kicks.size(), 3u);
    EXPECT_NEAR(kicks[1] - kicks[0], 121, 2);
    EXPECT_NEAR(kicks[2] - kicks[1], 121, 2);
    // One frame of a force of 500 on a body of mass 1.
    EXPECT_NEAR(vy, 3 * 500.0f / 60, 1);
}

}  // namespace
