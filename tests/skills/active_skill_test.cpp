// The active skill's gauge, cooldown, its half of the cast, target searches and timed effects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/battle_controller.hpp"
#include "core/balance_config.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/time.hpp"
#include "skill_doubles.hpp"

namespace {

using skills_testing::SkillTest;
using skills_testing::TestActive;

// Gives the cast, cooldown and search tests a skill held by a shared pointer and bound to a
// caster, since the target searches need an owner to measure from and a side to oppose. Tests of
// the gauge or of the exit calls alone make an unbound TestActive on the stack instead.
class ActiveSkillTest : public SkillTest {
  protected:
    std::shared_ptr<TestActive> Bound(Unit& caster) {
        auto skill = std::make_shared<TestActive>();
        skill->Bind(caster);
        return skill;
    }
};

TEST_F(ActiveSkillTest, AFullGaugeAllowsTheCastAndEmptiesWhateverItHeld) {
    struct Case {
        float energy;
        bool casts;
    };
    // The gauge fills at 150 but is not capped there: 400 gives a ratio of about 2.67, and the
    // cast still leaves 0, not 250. At 149 the cast is not yet allowed.
    for (Case c : {Case{0, false}, Case{149, false}, Case{150, true}, Case{400, true}}) {
        SCOPED_TRACE(c.energy);
        TestActive skill;
        skill.AddEnergy(c.energy);
        EXPECT_FLOAT_EQ(skill.GetEnergyRatio(), c.energy / 150);
        ASSERT_EQ(skill.CanCast(), c.casts);
        if (!c.casts) continue;
        EXPECT_TRUE(skill.StartCast(nullptr));
        EXPECT_EQ(skill.energy, 0);
    }
}

TEST_F(ActiveSkillTest, ARefusedBeginCastSpendsNothing) {
    Unit& caster = Fighter(0);
    Unit& foe = Fighter(1, {3, 0});
    auto skill = Bound(caster);
    skill->energy = 400;
    // The gauge holds more than it needs and the cooldown time is set, so a cost taken before the
    // refusal is known would show in either value.
    skill->cooldownTime = 5;
    skill->refuse = true;
    ASSERT_TRUE(skill->CanCast());
    EXPECT_FALSE(skill->StartCast(&foe));
    EXPECT_EQ(skill->energy, 400);
    EXPECT_EQ(skill->cooldownLeft, 0);
    // Accepted, the cast keeps its target and starts the cooldown.
    skill->refuse = false;
    EXPECT_TRUE(skill->StartCast(&foe));
    EXPECT_EQ(skill->target.get(), &foe);
    EXPECT_EQ(skill->cooldownLeft, 5);
    EXPECT_EQ(skill->energy, 0);
    EXPECT_FALSE(skill->CanCast());
}

TEST_F(ActiveSkillTest, ACooldownOfTenLastsTenUnitTicks) {
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    Unit& caster = Fighter(0);
    auto skill = Bound(caster);
    // With the gauge in use, CanCast would also wait for energy after the cast; switched off, the
    // loop below measures the cooldown alone.
    skill->usesEnergy = false;
    skill->cooldownTime = 10;
    ASSERT_TRUE(skill->StartCast(nullptr));
    // Count the unit's ticks (its tick timer starting over) until the skill may be cast again.
    int ticks = 0, frames = 0;
    float lastTimer = caster.tickTimer;
    while (!skill->CanCast()) {
        // Ends the loop if the cooldown never runs out: 1200 frames is twice the 600 expected.
        ASSERT_LT(frames, 60 * 20);
        Frames(1);
        ++frames;
        // The timer only drops when it wraps, so one drop is one tick. At a time scale of 1.8 a
        // tick of 1.8 game seconds takes about 60 frames, and ten of them about 600: 600 * 1.8 /
        // 60 = 18.
        if (caster.tickTimer < lastTimer) ++ticks;
        lastTimer = caster.tickTimer;
    }
    EXPECT_EQ(ticks, 10);
    // About eighteen seconds of game time, ten real seconds.
    EXPECT_NEAR(frames * 1.8f / 60, 18, 0.5f);
    // Never below zero: half a tick left ends at 0.
    skill->cooldownLeft = 0.5f;
    skill->AddCooldown(-1);
    EXPECT_EQ(skill->cooldownLeft, 0);
}

TEST_F(ActiveSkillTest, EndingACastReadiesTheSkillAndTheStateExitReachesTheKind) {
    TestActive skill;
    skill.isReady = false;
    skill.EndCast();
    EXPECT_TRUE(skill.isReady);
    // Each call must reach the kind's own handler, with no cast running and no merging of repeated
    // calls.
    skill.OnAnimationEvent();
    skill.OnAnimationEvent();
    EXPECT_EQ(skill.exits, 2);
}

// Both bounds are strict and measured from the caster: a unit is found when |dx| < 5 and |dy| < 2.
// The result follows the order in which the enemies joined their side, so far (4 away) comes
// before near (2 away).
TEST_F(ActiveSkillTest, BoxSearchKeepsTheSideOrderAndLeavesTheEdgeOut) {
    Unit& caster = Fighter(0, {0, 0});
    Unit& far = Fighter(1, {-4, 0}, "far");
    Unit& edge = Fighter(1, {5, 0}, "edge");  // exactly at the horizontal range
    Unit& high = Fighter(1, {1, 2}, "high");  // exactly at the vertical range
    Unit& near = Fighter(1, {2, -1.5f}, "near");
    Unit& friendly = Fighter(0, {1, 0}, "friend");
    Unit& dead = Fighter(1, {1, 0}, "dead");
    // It stands well inside the box, so its empty health is the one thing that keeps it out.
    dead.attributes->hp = 0;
    auto skill = Bound(caster);
    skill->SearchTargetsInBox(5, 2, false);
    ASSERT_EQ(skill->targets.size(), 2u);
    EXPECT_EQ(skill->targets[0].get(), &far);
    EXPECT_EQ(skill->targets[1].get(), &near);
    (void)edge, (void)high, (void)friendly;
    // The search starts over each time.
    skill->SearchTargetsInBox(3, 2, false);
    // Now far, at 4, lies outside the width of 3. A search that appended to the old list would
    // leave three entries here.
    ASSERT_EQ(skill->targets.size(), 1u);
    EXPECT_EQ(skill->targets[0].get(), &near);
}

// Offsets from the caster at (1, 1): inside is (3, 3.9), about 4.92 away, and corner is (-4,
// -2.5), about 4.72. Both are under 5, while atRange at exactly 5 is out. Corner is nearer yet
// comes second, so these searches do not sort by distance either.
TEST_F(ActiveSkillTest, RadiusSearchesMeasureStraightDistance) {
    Unit& caster = Fighter(0, {1, 1});
    Unit& atRange = Fighter(1, {4, 5}, "atRange");  // 3-4-5: exactly 5 away
    Unit& inside = Fighter(1, {4, 4.9f}, "inside");
    Unit& corner = Fighter(1, {-3, -1.5f}, "corner");
    auto skill = Bound(caster);
    skill->SearchTargetsInRadius(5, false);
    ASSERT_EQ(skill->targets.size(), 2u);
    EXPECT_EQ(skill->targets[0].get(), &inside);
    EXPECT_EQ(skill->targets[1].get(), &corner);
    skill->SearchTargetsWithDistance(5);
    ASSERT_EQ(skill->targetsWithDistance.size(), 2u);
    EXPECT_EQ(skill->targetsWithDistance[0].u.get(), &inside);
    EXPECT_NEAR(skill->targetsWithDistance[0].distance, std::sqrt(9 + 3.9f * 3.9f), 1e-4);
    EXPECT_EQ(skill->targetsWithDistance[1].u.get(), &corner);
    EXPECT_NEAR(skill->targetsWithDistance[1].distance, std::sqrt(16 + 2.5f * 2.5f), 1e-4);
    (void)atRange;
}

TEST_F(ActiveSkillTest, CastingOnlyFiltersSkipBusyEnemies) {
    Unit& caster = Fighter(0);
    Unit& busy = Fighter(1, {1, 0}, "busy");
    Unit& idle = Fighter(1, {2, 0}, "idle");
    auto skill = Bound(caster);
    // The test double treats the units in this list as casting, which spares the test from driving
    // a real cast.
    skill->busy = {&busy};
    skill->SearchTargetsInBox(5, 5, true);
    ASSERT_EQ(skill->targets.size(), 1u);
    EXPECT_EQ(skill->targets[0].get(), &idle);
    skill->SearchTargetsInRadius(5, true);
    ASSERT_EQ(skill->targets.size(), 1u);
    EXPECT_EQ(skill->targets[0].get(), &idle);
    // Without the filter, and in the distance search, which has none, both count.
    skill->SearchTargetsInBox(5, 5, false);
    EXPECT_EQ(skill->targets.size(), 2u);
    skill->SearchTargetsWithDistance(5);
    EXPECT_EQ(skill->targetsWithDistance.size(), 2u);
}

// Side 2 is neither of the two fighting sides, so it has no enemy list to search, even with a unit
// of each side well in range.
TEST_F(ActiveSkillTest, ACasterOnTheDefaultSideFindsNobody) {
    Unit& caster = Fighter(2);
    Fighter(0, {1, 0});
    Fighter(1, {1, 0});
    auto skill = Bound(caster);
    // A leftover entry proves that the search clears the list even when it has no side to look
    // through.
    skill->targets.push_back(&caster);
    skill->SearchTargetsInBox(10, 10, false);
    EXPECT_TRUE(skill->targets.empty());
    skill->SearchTargetsInRadius(10, false);
    EXPECT_TRUE(skill->targets.empty());
    skill->SearchTargetsWithDistance(10);
    EXPECT_TRUE(skill->targetsWithDistance.empty());
}

TEST_F(ActiveSkillTest, BeginCastClearsBothTargetLists) {
    Unit& caster = Fighter(0);
    Fighter(1, {1, 0});
    auto skill = Bound(caster);
    skill->SearchTargetsInBox(5, 5, false);
    skill->SearchTargetsWithDistance(5);
    ASSERT_FALSE(skill->targets.empty());
    EXPECT_TRUE(skill->StartCast(nullptr));
    EXPECT_TRUE(skill->targets.empty());
    EXPECT_TRUE(skill->targetsWithDistance.empty());
    // The cast was started without a target, so the handle stays empty; the searches before it do
    // not choose one.
    EXPECT_FALSE(skill->target);
}

// Registers a template that holds just a name, so spawning by reference works without any shipped
// asset.
class TimedEffectTest : public ActiveSkillTest {
  protected:
    TimedEffectTest() {
        eng::Data t = eng::Data::MakeObject();
        t["name"] = "Flash";
        eng::Assets::AddTemplate("TestTimedFlash", t);
    }
};

TEST_F(TimedEffectTest, AnEffectSitsAtTheUnitAndGoesAfterItsTimeEvenWithoutTheUnit) {
    StartBattle(nullptr);
    Unit& caster = Fighter(0, {2, 3});
    // Kept as a handle because the effect destroys itself: the handle then tests false, where a
    // plain pointer would dangle.
    eng::Handle<eng::Object> effect =
        ActiveSkill::SpawnTimedEffect(&caster, eng::TemplateRef("TestTimedFlash"), 2, 3, 0.5f);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->transform().position(), (eng::Vec3{2, 3, 0}));
    // The two numbers after the template are the horizontal and vertical scale; the depth scale is
    // 0.
    EXPECT_EQ(effect->transform().localScale(), (eng::Vec3{2, 3, 0}));
    // The unit leaving first does not keep the effect alive.
    scene.Destroy(&caster.object());
    Frames(25);  // 0.42 s
    EXPECT_TRUE(effect);
    // 35 frames in all, about 0.58 s, which is past the 0.5 s lifetime; the check before it came
    // at 25 frames, short of it.
    Frames(10);
    EXPECT_FALSE(effect);
}

TEST_F(TimedEffectTest, NoTemplateGivesNoEffect) {
    StartBattle(nullptr);
    Unit& caster = Fighter(0);
    // Counted after the caster exists, so an object created and then left behind by either failing
    // call would show.
    std::size_t before = scene.ObjectCount();
    EXPECT_EQ(ActiveSkill::SpawnTimedEffect(&caster, eng::TemplateRef(), 1, 1, 1), nullptr);
    EXPECT_EQ(ActiveSkill::SpawnTimedEffect(nullptr, eng::TemplateRef("TestTimedFlash"), 1, 1, 1),
              nullptr);
    EXPECT_EQ(scene.ObjectCount(), before);
}

}  // namespace
