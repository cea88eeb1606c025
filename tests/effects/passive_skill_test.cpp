// The passive skill's interval timer and its neutral hooks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/balance_config.hpp"
#include "effects/passive/no_effect_trait.hpp"
#include "engine/core/time.hpp"
#include "skills/skill_doubles.hpp"

namespace {

using skills_testing::SkillTest;
using skills_testing::TestPassive;

class PassiveSkillTest : public SkillTest {
  protected:
    PassiveSkillTest() { eng::Time::timeScale = BalanceConfig::gameSpeed; }
    // A passive skill held by a unit, which ticks it every frame.
    std::shared_ptr<TestPassive> Held(int powerKind = 2) {
        auto skill = std::make_shared<TestPassive>();
        skill->powerKind = powerKind;
        skill->Bind(Fighter(0));
        return skill;
    }
};

TEST_F(PassiveSkillTest, AtBattleSpeedItFiresOncePerRealSecondStrictlyAboveTheInterval) {
    auto skill = Held();
    // 1/60 s of real time is 0.03 game seconds: one sixtieth of a tick unit a frame. The
    // sixtieth frame lands on 1 within rounding; strictly above it takes one frame more.
    Frames(59);
    EXPECT_EQ(skill->ticks, 0);
    Frames(2);
    ASSERT_EQ(skill->ticks, 1);
    EXPECT_EQ(skill->elapsed, 0);
    EXPECT_FLOAT_EQ(skill->GetRemainingTime(), skill->interval);
    Frames(244);
    ASSERT_EQ(skill->ticks, 5);
    // Each interval restarts from nothing, so the gaps are equal.
    for (std::size_t i = 1; i < skill->frames.size(); ++i)
        EXPECT_EQ(skill->frames[i] - skill->frames[i - 1], skill->frames[1] - skill->frames[0]);
}

TEST_F(PassiveSkillTest, TheFiringFrameRestartsAtZeroNotAtTheExcess) {
    TestPassive skill;
    skill.elapsed = 0.99f;
    eng::Time::deltaTime = 0.21f * BalanceConfig::externalTick;  // pushes it to 1.2
    skill.Tick();
    EXPECT_EQ(skill.ticks, 1);
    EXPECT_EQ(skill.elapsed, 0);
    // Exactly at the interval is not past it; the next frame is.
    skill.elapsed = 1;
    eng::Time::deltaTime = 0;
    skill.Tick();
    EXPECT_EQ(skill.ticks, 1);
    eng::Time::deltaTime = 0.001f;
    skill.Tick();
    EXPECT_EQ(skill.ticks, 2);
}

TEST_F(PassiveSkillTest, EachPowerFamilyFollowsItsOwnTickLengthAsItChanges) {
    auto external = Held(2);
    auto inner = Held(4);
    BalanceConfig::innerTick = 0.6f * BalanceConfig::gameSpeed;
    Frames(600);                    // ten real seconds
    EXPECT_EQ(external->ticks, 9);  // every 61 frames
    EXPECT_EQ(inner->ticks, 16);    // every 36 frames
    // A tick length shortened mid-run takes hold from the next frame.
    BalanceConfig::externalTick = 0.6f * BalanceConfig::gameSpeed;
    external->elapsed = 0;
    external->ticks = 0;
    Frames(370);
    EXPECT_EQ(external->ticks, 10);
}

TEST_F(PassiveSkillTest, TheBaseHooksHandEveryAmountOnUnchanged) {
    Unit& self = Fighter(0);
    Unit& other = Fighter(1);
    TestPassive skill;
    for (int amount : {-30, 0, 45}) {
        EXPECT_EQ(skill.OnAttack(other, amount, 2, AttackDistance::Short, nullptr), amount);
        EXPECT_EQ(skill.OnHit(&other, amount, 4, AttackDistance::Far, &skill), amount);
        EXPECT_EQ(skill.OnHpChange(amount, true, 2), amount);
        EXPECT_EQ(skill.OnDamageDealt(other, amount, 2, AttackDistance::Continue, nullptr), amount);
        EXPECT_EQ(skill.OnDamageTaken(self, amount, 2, AttackDistance::None, nullptr), amount);
    }
    NoEffectTrait trait;
    EXPECT_EQ(trait.interval, 1);
    EXPECT_FALSE(trait.OnDamageCheck(&other, 10, 2, AttackDistance::Short, nullptr, true));
    EXPECT_FALSE(trait.OnDamageCheck(nullptr, 0, 0, AttackDistance::None, nullptr, false));
}

}  // namespace
