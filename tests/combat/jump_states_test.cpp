// The player's steered walk and jump, and the arc jump onto another place.
#include <gtest/gtest.h>

#include <vector>

#include "combat/states/fly_state.hpp"
#include "combat/states/sd_fly_state.hpp"
#include "combat/states/sd_walk_state.hpp"
#include "effects/buffs/amplify_status.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "skills/active_skill.hpp"
#include "states_fixture.hpp"

namespace {
using states_testing::StatesTest;
using JumpStatesTest = StatesTest;

struct ForceCase {
    bool perk;
    bool stack;
    float force;
};

float X0(const ForceCase& c) {
    return -20.0f + 8.0f * (c.perk ? 1 : 0) + 16.0f * (c.stack ? 1 : 0);
}

TEST_F(JumpStatesTest, TheJumpKickIsTheForceOfItsPerkAndStatus) {
    for (ForceCase c : {ForceCase{false, false, 35}, ForceCase{true, false, 42},
                        ForceCase{false, true, 17.5f}, ForceCase{true, true, 21}}) {
        Unit& hero = Hero({X0(c), 0.02f});
        Frames(20);
        PerkSystem::GetInstance().growthMask = c.perk ? PerkSystem::kBit4 : 0;
        hero.bufferHandle->GetEffectSlot3().stacks = c.stack ? 1 : 0;
        Fsm(hero).Jump();
        // The kick is an impulse: rise speed times mass.
        EXPECT_NEAR(hero.rb->velocity().y * hero.rb->mass(), c.force, 1e-3f)
            << "perk " << c.perk << " stack " << c.stack;
        EXPECT_TRUE(hero.isIgnoreTRN);
        // Light enough that every kick rises past the apex test and comes down again.
        EXPECT_GT(hero.rb->velocity().y, SDFlyState::kApexSpeed);
        ASSERT_GT(FramesUntil([&] { return !Fsm(hero).HasActiveState<SDFlyState>(); }, 300), 0);
        // The landing ray reaches a little below the feet; the last bit is a plain fall.
        EXPECT_LT(Y(hero), 0.75f);
        EXPECT_FALSE(hero.isIgnoreTRN);
        Frames(30);
        EXPECT_NEAR(Y(hero), 0, 0.05f);
        hero.object().scene().Destroy(&hero.object());
        Frames(1);
    }
}

struct FallCase {
    float height;
    int perks;
    int damage;
};

TEST_F(JumpStatesTest, FallsFromTheTopOfAJumpHurtOnlyPastTheirThreshold) {
    // 22.5 and 27 (jump perk) are the limits; 30 × 1.5 × 0.8 = 36; the light-fall perk's
    // 0.45 gives 10.8, truncated.
    for (FallCase c : {FallCase{22.5f, 0, 0}, FallCase{27, PerkSystem::kBit4, 0},
                       FallCase{30, 0, 36}, FallCase{30, PerkSystem::kBit16, 10}}) {
        Unit& hero = Hero();
        Frames(20);
        PerkSystem::GetInstance().growthMask = c.perks;
        const int before = Hp(hero);
        Fsm(hero).Jump();
        SDFlyState& fly = *Fsm(hero).mSDFlyState;
        // As if at the top of a jump that high, coming down onto the ground.
        hero.rb->SetVelocity({0, -2});
        fly.falling = true;
        hero.SetIgnoreTerrain(false);
        fly.apexY = Y(hero) + c.height;
        Frames(1);
        EXPECT_FALSE(Fsm(hero).HasActiveState<SDFlyState>());
        EXPECT_EQ(before - Hp(hero), c.damage) << "fall " << c.height << " perks " << c.perks;
        hero.object().scene().Destroy(&hero.object());
        Frames(1);
    }
}

TEST_F(JumpStatesTest, AJumpWithNoGroundBelowLandsWhenItStopsFalling) {
    Unit& hero = Hero({-40, 40});
    Fsm(hero).Jump();
    ASSERT_GT(FramesUntil([&] { return Fsm(hero).mSDFlyState->falling; }), 0);
    // Caught by something that is not ground: it stops, and that is a landing.
    hero.rb->SetGravityScale(0);
    hero.rb->SetVelocity({0, 0});
    Frames(1);
    EXPECT_FALSE(Fsm(hero).HasActiveState<SDFlyState>());
    EXPECT_EQ(hero.poseIndex, 0);
}

TEST_F(JumpStatesTest, TheDriftComesOnlyFromAPressInTheAir) {
    Unit& hero = Hero();
    Frames(20);
    Fsm(hero).mSDFlyState->SetFacing(true);  // before the jump: forgotten by it
    const float x0 = X(hero);
    Fsm(hero).Jump();
    Frames(10);
    EXPECT_NEAR(X(hero), x0, 1e-4f);
    Fsm(hero).mSDFlyState->SetFacing(true);
    const float x1 = X(hero);
    Frames(6);
    // Move speed 100 / 12 per second, to the left, until landing.
    EXPECT_NEAR(X(hero), x1 - 100.0f / 12 * 6 / 60, 0.02f);
    ASSERT_GT(FramesUntil([&] { return !Fsm(hero).HasActiveState<SDFlyState>(); }), 0);
    const float landed = X(hero);
    Frames(10);
    EXPECT_NEAR(X(hero), landed, 0.05f);
}

TEST_F(JumpStatesTest, EachJumpDipsTheCameraByThree) {
    Unit& hero = Hero();
    Frames(20);
    const float y0 = camera->transform().localPosition().y;
    Fsm(hero).Jump();
    Frames(30);
    EXPECT_NEAR(y0 - camera->transform().localPosition().y, 3, 0.26f);
}

TEST_F(JumpStatesTest, AJumpClearedWhileRisingMeetsTheTerrainAgain) {
    Unit& hero = Hero();
    Frames(20);
    Fsm(hero).Jump();
    Frames(3);
    ASSERT_TRUE(hero.isIgnoreTRN);
    Fsm(hero).ClearStates();
    EXPECT_FALSE(hero.isIgnoreTRN);
    // It comes down onto the ground, not through it.
    Frames(120);
    EXPECT_NEAR(Y(hero), 0, 0.05f);
}

TEST_F(JumpStatesTest, AJumpRisesThroughTheLedgeAboveAndLandsOnIt) {
    Unit& hero = Hero({18, 0.02f});
    Frames(20);
    Fsm(hero).Jump();
    ASSERT_GT(FramesUntil([&] { return !Fsm(hero).HasActiveState<SDFlyState>(); }), 0);
    Frames(30);
    EXPECT_NEAR(Y(hero), kLedgeY, 0.05f);
    EXPECT_EQ(hero.FindPlaceBelow(), Place(1));
}

TEST_F(JumpStatesTest, TheSteeredWalkMovesAtATenthOfTheMoveSpeed) {
    Unit& hero = Hero();
    Frames(20);
    const float x0 = X(hero);
    Fsm(hero).SDWalk(false);
    EXPECT_EQ(hero.currentAction, ActionType::Walk);
    EXPECT_EQ(hero.faceX, 1);
    Frames(60);
    EXPECT_NEAR(X(hero) - x0, 10, 0.3f);
    Fsm(hero).EndState<SDWalkState>();
    const float x1 = X(hero);
    Frames(10);
    EXPECT_NEAR(X(hero), x1, 0.05f);
}

// ------------------------------------------------------------------------------ the arc

class ProbeSkill : public ActiveSkill {
  public:
    int begins = 0;
    bool BeginCast(Unit* castTarget) override {
        ++begins;
        return ActiveSkill::BeginCast(castTarget);
    }
};

TEST_F(JumpStatesTest, TheArcFliesThenComesDownOntoThePlace) {
    Unit& u = Spawn("unit_bandit", {10, 0.02f}, 1);
    Frames(20);
    Fsm(u).Jump(Place(1), false);
    ASSERT_TRUE(Fsm(u).HasActiveState<FlyState>());
    std::vector<ActionType> seen{u.currentAction};
    const int n = FramesUntil([&] {
        if (seen.back() != u.currentAction) seen.push_back(u.currentAction);
        return !Fsm(u).HasActiveState<FlyState>();
    });
    ASSERT_GT(n, 0);
    // A second of arc, hastened by move speed 100 / 80.
    EXPECT_NEAR(n, 48, 3);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], ActionType::Fly);
    EXPECT_EQ(seen[1], ActionType::Down);
    // On the ledge's near end, and it stays there.
    Frames(30);
    EXPECT_NEAR(Y(u), kLedgeY, 0.05f);
    EXPECT_GT(X(u), 14);
    EXPECT_LT(X(u), 17);
    EXPECT_EQ(u.FindPlaceBelow(), Place(1));
    EXPECT_FALSE(Fsm(u).HasState<FlyState>());
}

TEST_F(JumpStatesTest, ASkillHeldInTheAirGoesOffOnLanding) {
    Unit& hero = Hero({10, 0.02f});
    Frames(20);
    auto skill = std::make_shared<ProbeSkill>();
    skill->owner = &hero;
    skill->usesEnergy = false;
    skill->usesSkillState = false;
    battle->openSkill = skill;
    Fsm(hero).Jump(Place(1), false);
    Frames(20);
    EXPECT_EQ(skill->begins, 0);
    ASSERT_GT(FramesUntil([&] { return !Fsm(hero).HasActiveState<FlyState>(); }), 0);
    EXPECT_EQ(skill->begins, 1);
}

TEST_F(JumpStatesTest, ClearingTheStatesMidArcStopsIt) {
    Unit& u = Spawn("unit_bandit", {10, 0.02f}, 1);
    Frames(20);
    Fsm(u).Jump(Place(1), false);
    Frames(15);
    Fsm(u).ClearStates();
    const float x = X(u);
    Frames(60);
    // It drops where it was instead of going on to the ledge.
    EXPECT_NEAR(X(u), x, 0.05f);
    EXPECT_NEAR(Y(u), 0, 0.05f);
}

}  // namespace
