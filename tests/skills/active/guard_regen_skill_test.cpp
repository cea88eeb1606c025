// The guard's rest on its cover point: healing at the battle's game speed, the pulse of its
// figure, and the ways the cast ends (its Spell clip, clearing its states, an engage).
#include "skills/active/guard_regen_skill.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/ai/cover_point_manager.hpp"
#include "combat/fight_fixture.hpp"
#include "combat/states/fsm.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

class GuardRegenTest : public fight_testing::FightTest {
  protected:
    GuardRegenTest() {
        AddPlace({{-50, 0}, {50, 0}});
        BuildPlaces();
        eng::Time::timeScale = BalanceConfig::gameSpeed;
    }

    // The shipped guard with a record of the maximum hit points and its regeneration.
    Unit& Guard(int maxHp) {
        eng::Object* o = scene.Instantiate("unit_guard", {0, 0, 0}, 0, battle.unitTr.get());
        Unit& u = *o->GetComponent<Unit>();
        auto record = std::make_shared<UnitAttributes>();
        record->category = UnitCategory::Guard;
        record->SetBaseStats(maxHp, 20, 30, 30, 20, 40, 80);
        record->AddSkills({std::make_shared<GuardRegenSkill>()});
        u.SetAttributes(record);
        // The guard stays where it is put: no brain wanders it off.
        Ai(u).SetEnabled(false);
        return u;
    }
    static std::shared_ptr<GuardRegenSkill> Regen(Unit& u) {
        return std::dynamic_pointer_cast<GuardRegenSkill>(u.actSkills.at(0));
    }
    static bool Running(Unit& u) {
        const auto& running = Fsm(u).ssks;
        return std::find(running.begin(), running.end(), Regen(u)) != running.end();
    }
    static eng::Vec3 FigureScale(Unit& u) { return u.sprite->transform().localScale(); }
    static int Hp(Unit& u) { return u.attributes->GetHp(); }
    // Frames (one at a time) until the hit points change; -1 when they did not within `limit`.
    int FramesToNextHeal(Unit& u, int limit) {
        const int before = Hp(u);
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (Hp(u) != before) return n;
        }
        return -1;
    }
};

TEST_F(GuardRegenTest, AHurtGuardHealsAShareOfItsMaximumEachSecondOfGameTime) {
    Unit& guard = Guard(600);
    auto regen = Regen(guard);
    ASSERT_TRUE(regen);
    EXPECT_FALSE(regen->aiCanCast);
    EXPECT_FALSE(regen->usesEnergy);
    guard.attributes->AddHp(-200);
    ASSERT_TRUE(Fsm(guard).TryCastSkill(regen, &guard));
    EXPECT_TRUE(Running(guard));
    EXPECT_TRUE(Fsm(guard).IsInSkillState());

    // At 1.8 a frame of 1/60 s is 0.03 s of game time: 34 frames pass one second.
    const double castAt = eng::Time::time;
    for (int heal = 1; heal <= 3; ++heal) {
        SCOPED_TRACE(heal);
        EXPECT_EQ(FramesToNextHeal(guard, 60), 34);
        EXPECT_EQ(Hp(guard), 400 + 30 * heal);
        EXPECT_GT(eng::Time::time - castAt, 1.0 * heal);
    }
    // The cast lets the guard do nothing else: it stays in its skill state the whole time.
    EXPECT_TRUE(Fsm(guard).IsInSkillState());
}

TEST_F(GuardRegenTest, AShareBelowOneHitPointHealsNothing) {
    Unit& guard = Guard(19);
    guard.attributes->AddHp(-9);
    ASSERT_TRUE(Fsm(guard).TryCastSkill(Regen(guard), &guard));
    EXPECT_EQ(FramesToNextHeal(guard, 80), -1);
    EXPECT_EQ(Hp(guard), 10);
    // The step came all the same: the timer began again.
    EXPECT_LT(Regen(guard)->regenTimer, 1.0f);
}

TEST_F(GuardRegenTest, AtFullHealthTheTimerRunsOnSoTheFirstHurtFrameHeals) {
    Unit& guard = Guard(600);
    ASSERT_TRUE(Fsm(guard).TryCastSkill(Regen(guard), &guard));
    Frames(90);
    EXPECT_EQ(Hp(guard), 600);
    EXPECT_GT(Regen(guard)->regenTimer, 2.5f);
    guard.attributes->AddHp(-100);
    EXPECT_EQ(FramesToNextHeal(guard, 1), 1);
    EXPECT_EQ(Hp(guard), 530);
    EXPECT_EQ(FramesToNextHeal(guard, 33), -1);
}

TEST_F(GuardRegenTest, TheFigurePulsesWhileTheCastLastsAndTheSpellClipEndsIt) {
    Unit& guard = Guard(600);
    const eng::Vec3 rest = FigureScale(guard);
    guard.attributes->AddHp(-300);
    ASSERT_TRUE(Fsm(guard).TryCastSkill(Regen(guard), &guard));
    const double castAt = eng::Time::time;
    float largest = 0;
    int frames = 0;
    while (Running(guard) && frames < 600) {
        Frames(1);
        ++frames;
        largest = std::max(largest, FigureScale(guard).x);
    }
    ASSERT_FALSE(Running(guard)) << "the Spell clip never ended the cast";
    Frames(1);  // the ended skill state leaves the list on the next step
    EXPECT_GT(largest, rest.x * 1.25f);
    EXPECT_LE(largest, rest.x * 1.3f + 1e-4f);
    EXPECT_EQ(FigureScale(guard), rest);
    EXPECT_FALSE(Fsm(guard).IsInSkillState());
    EXPECT_TRUE(Regen(guard)->isReady);
    // About five seconds of clip at the guard's animation speed.
    EXPECT_GT(eng::Time::time - castAt, 3.5);
    EXPECT_LT(eng::Time::time - castAt, 5.5);
    // No healing once the cast is over.
    const int hp = Hp(guard);
    Frames(80);
    EXPECT_EQ(Hp(guard), hp);
}

TEST_F(GuardRegenTest, ClearingTheGuardsStatesStopsTheCastAndGivesTheScaleBack) {
    Unit& guard = Guard(600);
    const eng::Vec3 rest = FigureScale(guard);
    guard.attributes->AddHp(-300);
    ASSERT_TRUE(Fsm(guard).TryCastSkill(Regen(guard), &guard));
    Frames(10);
    ASSERT_NE(FigureScale(guard), rest);
    // What a freeze, a fall zone or a death does to a casting unit.
    Fsm(guard).ClearStates();
    EXPECT_EQ(FigureScale(guard), rest);
    EXPECT_FALSE(Running(guard));
    const int hp = Hp(guard);
    Frames(80);
    EXPECT_EQ(Hp(guard), hp);
    EXPECT_EQ(FigureScale(guard), rest);
    // The next cast swells from the resting size again.
    ASSERT_TRUE(Fsm(guard).TryCastSkill(Regen(guard), &guard));
    EXPECT_EQ(Regen(guard)->baseScale, rest);
}

TEST_F(GuardRegenTest, ABeginTwiceInARowIsListedOnceAndKeepsTheRestingSize) {
    Unit& guard = Guard(600);
    const eng::Vec3 rest = FigureScale(guard);
    ASSERT_TRUE(Fsm(guard).TryCastSkill(Regen(guard), &guard));
    Frames(10);
    EXPECT_TRUE(Regen(guard)->BeginCast(&guard));
    EXPECT_EQ(std::count(Fsm(guard).ssks.begin(), Fsm(guard).ssks.end(), Regen(guard)), 1);
    EXPECT_EQ(Regen(guard)->baseScale, rest);
    Fsm(guard).ClearStates();
    EXPECT_EQ(FigureScale(guard), rest);
    // Ending again (the skill state repeats it while its unit lies dead) changes nothing.
    Regen(guard)->OnStateExit();
    EXPECT_EQ(FigureScale(guard), rest);
}

TEST_F(GuardRegenTest, AGuardThatDiesMidCastStopsPulsing) {
    auto& library = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
    library.effects.assign(26, eng::TemplateRef());
    library.effects[TemplateLibrary::kDeathEffect] = "FxDeath";
    library.effects[TemplateLibrary::kHitEffect] = "FxHit";
    Unit& guard = Guard(600);
    const eng::Vec3 rest = FigureScale(guard);
    ASSERT_TRUE(Fsm(guard).TryCastSkill(Regen(guard), &guard));
    Frames(10);
    guard.ChangeHp(-1000, nullptr, nullptr, false, DamageFlags::WaiGong, AttackDistance::Short);
    EXPECT_FALSE(Running(guard));
    EXPECT_EQ(FigureScale(guard), rest);
}

TEST_F(GuardRegenTest, ASettleOnACoverPointStartsItAndAnEngageEndsItTwoSecondsLater) {
    auto& library = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
    library.units.assign(17, eng::TemplateRef());
    library.units[CoverPointManager::kUnitIndex] = "unit_guard";
    eng::Object* points = scene.CreateObject("Cover");
    scene.CreateObject("Point", points)->transform().SetPosition({0, 6, 0});
    auto& cover = points->AddComponent<CoverPointManager>();
    battle.coverManager = &cover;
    Frames(2);
    ASSERT_EQ(cover.assignments.size(), 1u);
    Unit& guard = *cover.assignments[0].occupant.get();
    // The configured guard comes with its regeneration and casts it as it settles.
    ASSERT_TRUE(Regen(guard));
    EXPECT_TRUE(Running(guard));
    EXPECT_TRUE(Fsm(guard).IsInSkillState());

    Frames(10);
    ASSERT_TRUE(cover.TryEngage(guard));
    const double engagedAt = eng::Time::time;
    while (Running(guard) && eng::Time::time - engagedAt < 3) Frames(1);
    EXPECT_FALSE(Running(guard));
    EXPECT_NEAR(eng::Time::time - engagedAt, 2.0, 0.05);
}

}  // namespace
