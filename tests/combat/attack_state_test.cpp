// The attack state: the rhythm from attack speed, the blow at the swing's strike frame, touch
// units striking on their countdown, and the last blow at a target that walked away.
#include "combat/states/attack_state.hpp"

#include <cmath>

#include "core/damage_flags.hpp"
#include "fsm_fixture.hpp"

using namespace fsm_testing;

// Lets pairs of units fight in stepped frames and reads the outcome from the foe's log, which
// records time, amount, flags and distance of a hit. Only the interval test enters the attack
// state by hand; elsewhere the foe stands one unit away and the hero's range picks it up. Tests
// that loop over cases destroy both units and step a frame, so that the next pair starts alone.
class AttackStateTest : public FsmTest {};

TEST_F(AttackStateTest, TheIntervalFollowsTheAttackSpeed) {
    // The values fit 2 s less a hundredth of a second per point of attack speed, with a floor of
    // 0.2: 180 gives exactly 0.2, and 250 would give -0.5 but stays at 0.2.
    struct Case {
        int attackSpeed;
        float interval;
    } const cases[] = {{0, 2.0f}, {100, 1.0f}, {180, 0.2f}, {250, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attackSpeed);
        Fighter hero = MakeFighter(0, {0, 0, 0}, "hero", c.attackSpeed);
        // At 30 the foe is out of range, so it is the call below that starts the attack.
        Fighter foe = MakeFighter(1, {30, 0, 0}, "foe");
        hero.fsm->EnterAttackState(foe.unit);
        EXPECT_FLOAT_EQ(hero.fsm->mAttackSate->interval, c.interval);
        scene.Destroy(&hero.unit->object());
        scene.Destroy(&foe.unit->object());
        Frames(1);
    }
}

TEST_F(AttackStateTest, TheBlowLandsAtTheStrikeFrameScaledByTheAnimatorSpeed) {
    struct Case {
        int attackSpeed;
        DamageStyle style;
        int amount;
        int flags;
    } const cases[] = {
        {0, DamageStyle::WaiGong, 7, DamageFlags::WaiGong},
        {100, DamageStyle::NeiGong, 9, DamageFlags::NeiGong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attackSpeed);
        Fighter hero = MakeFighter(0, {0, 0, 0}, "hero", c.attackSpeed);
        hero.unit->attributes->damageStyle = c.style;
        Fighter foe = MakeFighter(1, {1, 0, 0}, "foe");
        // The swing runs at attack speed / 100 + 0.9; the clip strikes at 0.5 of its second.
        const float strikeAfter = 0.5f / (static_cast<float>(c.attackSpeed) * 0.01f + 0.9f);
        // -1 means not seen yet; each is set to the first frame that shows the swing or the hit.
        int swingFrame = -1, hitFrame = -1;
        for (int frame = 0; frame < 120 && hitFrame < 0; ++frame) {
            Frames(1);
            if (swingFrame < 0 && hero.unit->currentAction == ActionType::Attack)
                swingFrame = frame;
            if (!foe.log->hits.empty()) hitFrame = frame;
        }
        ASSERT_GE(swingFrame, 0);
        ASSERT_GE(hitFrame, 0);
        const float waited = static_cast<float>(hitFrame - swingFrame) * testing_support::kFrame;
        // At speed 0 the wait is 0.5 / 0.9, about 0.556 s; at 100 it is 0.5 / 1.9, about 0.263 s.
        // One frame either way allows for the stepping.
        EXPECT_GE(waited, strikeAfter - testing_support::kFrame);
        EXPECT_LE(waited, strikeAfter + testing_support::kFrame);
        ASSERT_EQ(foe.log->hits.size(), 1u);
        EXPECT_EQ(foe.log->hits[0].amount, c.amount);
        EXPECT_EQ(foe.log->hits[0].flags, c.flags);
        EXPECT_EQ(foe.log->hits[0].distance, AttackDistance::Short);
        EXPECT_EQ(Hp(foe), 100 - c.amount);
        scene.Destroy(&hero.unit->object());
        scene.Destroy(&foe.unit->object());
        Frames(1);
    }
}

TEST_F(AttackStateTest, AfterTheSwingTheCountdownRestartsFromTheEndFrame) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero", 100);
    Fighter foe = MakeFighter(1, {1, 0, 0}, "foe");
    // Strikes come once per swing plus the interval: swing end at 0.9 / 1.9 s, then 1 s.
    Frames(60 * 4);
    const auto& hits = foe.log->hits;
    ASSERT_GE(hits.size(), 3u);
    // About 0.474 s of swing plus the 1 s interval of speed 100, so 1.474 s from blow to blow.
    const float cycle = 0.9f / 1.9f + 1.0f;
    EXPECT_NEAR(hits[1].time - hits[0].time, cycle, 2 * testing_support::kFrame);
    EXPECT_NEAR(hits[2].time - hits[1].time, cycle, 2 * testing_support::kFrame);
    // The four seconds end at no fixed point of the cycle, so the hero may be swinging or between
    // two swings.
    EXPECT_EQ(hero.unit->currentAction == ActionType::Attack ||
                  hero.unit->currentAction == ActionType::Walk,
              true);
}

TEST_F(AttackStateTest, ATouchUnitStrikesOnItsTimerWithoutSwinging) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero", 100);
    // Set before the foe exists, so that the first strike already follows the touch rule.
    hero.fsm->isTouchDamage = true;
    Fighter foe = MakeFighter(1, {1, 0, 0}, "foe");
    bool swung = false;
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        swung = swung || hero.unit->currentAction == ActionType::Attack;
    }
    // The first touch comes with the first step, then one every second.
    const auto& hits = foe.log->hits;
    // 150 frames are 2.5 s, which holds the touches at about 0, 1 and 2 s and no fourth.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[1].time - hits[0].time, 1.0f, 1.5f * testing_support::kFrame);
    EXPECT_NEAR(hits[2].time - hits[1].time, 1.0f, 1.5f * testing_support::kFrame);
    EXPECT_FALSE(swung);
}

TEST_F(AttackStateTest, ATargetThatWalkedAwayIsStruckOnceMoreWithinReachThenLetGo) {
    // The count includes the blow struck before the move. At 6 the foe has left the range box but
    // is inside the reach of 8, so one more follows; at 20 there is none.
    struct Case {
        const char* name;
        float moveTo;
        std::size_t hits;
    } const cases[] = {
        // The range box is 4 wide: the reach is 8.
        {"within reach", 6, 2},
        {"beyond reach", 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fighter hero = MakeFighter(0, {0, 0, 0}, "hero", 100);
        Fighter foe = MakeFighter(1, {1, 0, 0}, "foe");
        for (int frame = 0; frame < 120 && foe.log->hits.empty(); ++frame) Frames(1);
        ASSERT_EQ(foe.log->hits.size(), 1u);
        foe.unit->transform().SetPosition({c.moveTo, 0, 0});
        Frames(2);
        // Two frames are enough for the range to notice the departure; the foe is then kept as the
        // lost target for the last blow.
        EXPECT_EQ(hero.fsm->mAttackSate->lostTarget.get(), foe.unit);
        // Four seconds would fit more than two further cycles of 1.474 s, so an unchanged count
        // shows that the last blow is not repeated.
        Frames(60 * 4);
        EXPECT_EQ(foe.log->hits.size(), c.hits);
        EXPECT_FALSE(hero.fsm->HasActiveState<AttackState>());
        EXPECT_FALSE(hero.fsm->mAttackSate->target);
        scene.Destroy(&hero.unit->object());
        scene.Destroy(&foe.unit->object());
        Frames(1);
    }
}

TEST_F(AttackStateTest, WithoutLeaveToStrikeTheRhythmGoesOnAndNothingIsHurt) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero", 100);
    hero.fsm->canAtk = false;
    Fighter foe = MakeFighter(1, {1, 0, 0}, "foe");
    Frames(60 * 3);
    // canAtk holds back the damage, not the state: the attack is entered and kept up as usual.
    EXPECT_TRUE(hero.fsm->HasActiveState<AttackState>());
    EXPECT_TRUE(foe.log->hits.empty());
    EXPECT_EQ(Hp(foe), 100);
}

TEST_F(AttackStateTest, ADeadTargetEndsTheAttackOnTheNextFrame) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter foe = MakeFighter(1, {1, 0, 0}, "foe");
    Frames(2);
    ASSERT_TRUE(hero.fsm->HasActiveState<AttackState>());
    // Written straight into the attributes, past the damage code, so the attack state has to
    // notice the death from the hit points on its next frame.
    foe.unit->attributes->hp = 0;
    Frames(1);
    EXPECT_FALSE(hero.fsm->HasActiveState<AttackState>());
    EXPECT_EQ(hero.unit->currentAction, ActionType::Walk);
}
