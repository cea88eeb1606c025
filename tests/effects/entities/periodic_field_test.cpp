// The fields that strike everyone inside at a fixed beat: the thunder cloud, the flame hood and
// the poison circle, fed by their real range triggers.
#include <gtest/gtest.h>

#include "effects/buffs/buff_handler.hpp"
#include "effects/buffs/poison_status.hpp"
#include "effects/entities/flame_hood.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "effects/entities/thunderous.hpp"
#include "engine/physics/circle_collider.hpp"
#include "field_fixture.hpp"

namespace {

using field_testing::FieldTest;
using field_testing::Hit;

constexpr double kFrame = 1.0 / 60;

// The gaps between hits, and the first one from a start time.
std::vector<double> Gaps(const std::vector<Hit>& hits, double start, bool real) {
    std::vector<double> out;
    double last = start;
    for (const Hit& h : hits) {
        const double t = real ? h.realTime : h.gameTime;
        out.push_back(t - last);
        last = t;
    }
    return out;
}

class PeriodicFieldTest : public FieldTest {};

TEST_F(PeriodicFieldTest, TheThunderCloudStrikesFirstAfterAThirdOfASecondThenEveryThird) {
    Unit& caster = Body(0, {-5, 0});
    Unit& foe = Body(1, {0, 0});
    Unit& ally = Body(0, {0.3f, 0});
    auto& cloud = Spawn<Thunderous>("sk_thunderous", {0, 1}, &caster);
    cloud.damage = 10.7f;
    const float startScale = cloud.transform().localScale().x;
    const double start = eng::Time::time;
    GameSeconds(1.25);
    const auto& hits = HitsOn(foe);
    ASSERT_EQ(hits.size(), 4u);
    const auto gaps = Gaps(hits, start, false);
    for (double g : gaps) {
        EXPECT_GE(g, 0.3 - 1e-4);
        EXPECT_LE(g, 0.3 + 2 * kFrame);
    }
    for (const Hit& h : hits) {
        EXPECT_EQ(h.amount, 10);
        EXPECT_EQ(h.flags & DamageFlags::NeiGong, DamageFlags::NeiGong);
        EXPECT_EQ(h.distance, AttackDistance::Far);
        EXPECT_EQ(h.attacker, &caster);
    }
    EXPECT_TRUE(HitsOn(ally).empty());
    // It grows by 12 a second, without end, until its skill finishes it.
    EXPECT_NEAR(cloud.transform().localScale().x - startScale, 12 * (eng::Time::time - start),
                12 * 2 * kFrame);
    eng::Handle<Thunderous> h = &cloud;
    cloud.Finish();
    EXPECT_TRUE(cloud.finished);
    Frames(1);
    EXPECT_FALSE(h);
}

TEST_F(PeriodicFieldTest, TheFlameHoodBurnsOtherSidesEveryFifthOfARealSecondAtAnySpeed) {
    for (float speed : {1.8f, 3.6f}) {
        SCOPED_TRACE(speed);
        SetGameSpeed(speed);
        Unit& wearer = Body(0, {0, 0});
        Unit& foe = Body(1, {0.5f, 0});
        Unit& ally = Body(0, {-0.5f, 0});
        wearer.ngPct = 0.8f;
        eng::Object* o =
            scene.Instantiate("sk_flame_hood", eng::Vec3{0, 2, 0}, 0, &wearer.object());
        auto& hood = *o->GetComponent<FlameHood>();
        hood.damage = 33;
        hood.Bind(wearer, nullptr);
        const double start = eng::Time::unscaledTime;
        Frames(1);
        // Its start shrinks the owner's inner-hit factor by its share.
        EXPECT_FLOAT_EQ(wearer.ngPct, 0.8f * (1 - hood.pct));
        EXPECT_GT(hood.pct, 0);
        RealSeconds(1.0);
        // It lists the units it touches of any side, but burns only the other side.
        const auto& listed = hood.GetTargets();
        EXPECT_NE(std::find(listed.begin(), listed.end(), &ally), listed.end());
        EXPECT_NE(std::find(listed.begin(), listed.end(), &foe), listed.end());
        const auto& hits = HitsOn(foe);
        ASSERT_EQ(hits.size(), 4u);
        // A burn waits until the timer has run out, so each beat is a frame or two late.
        for (double g : Gaps(hits, start, true)) {
            EXPECT_GE(g, 0.2 - 1e-4);
            EXPECT_LE(g, 0.2 + 2.5 * kFrame);
        }
        EXPECT_EQ(hits[0].amount, 33);
        EXPECT_EQ(hits[0].distance, AttackDistance::Continue);
        EXPECT_EQ(hits[0].flags & DamageFlags::NeiGong, DamageFlags::NeiGong);
        EXPECT_TRUE(HitsOn(ally).empty());
        EXPECT_TRUE(HitsOn(wearer).empty());
        // The factor stays lowered after the hood is gone.
        const float hardened = wearer.ngPct;
        scene.Destroy(o);
        Frames(1);
        EXPECT_FLOAT_EQ(wearer.ngPct, hardened);
        for (Unit* u : {&wearer, &foe, &ally}) scene.Destroy(&u->object());
        Frames(1);
    }
}

TEST_F(PeriodicFieldTest, ThePoisonCircleBurnsSixTimesThenLetsGoAndIsGoneAfterTheEighthTick) {
    Unit& caster = Body(0, {-9, 0});
    Unit& foe = Body(1, {0, 0});
    auto& circle = Spawn<PoisonousCircle>("sk_poisonous_circle", {0, 0}, &caster);
    circle.damage = 12;
    circle.spd = 30;
    circle.duVal = 10;
    eng::Handle<PoisonousCircle> alive = &circle;
    const double start = eng::Time::time;
    Frames(1);
    EXPECT_EQ(foe.attributes->moveSpdBonus, -30);
    EXPECT_EQ(foe.bufferHandle->GetPoisonSlot().stacks, 10);
    ASSERT_TRUE(circle.circleCollider);

    std::vector<double> ticks;
    int seen = 0;
    double exitAt = -1;
    while (alive && eng::Time::time - start < 10) {
        Frames(1);
        if (!alive) break;
        if (circle.tickCount != seen) {
            seen = circle.tickCount;
            if (seen != 7) ticks.push_back(eng::Time::time - start);
        }
        if (exitAt < 0 && foe.attributes->moveSpdBonus == 0) exitAt = eng::Time::time - start;
    }
    const double goneAt = eng::Time::time - start;
    // Ticks at 1, 2, … 8 seconds (each beat waits for its timer to run out, so it comes a
    // frame or two late, and that piles up).
    ASSERT_EQ(ticks.size(), 8u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i], double(i + 1) - 1e-4) << i;
        EXPECT_LE(ticks[i], double(i + 1) * (1 + 2.5 * kFrame)) << i;
    }
    // The collider goes off in the frame after the sixth: the slow ends there, and the last
    // two ticks find nobody.
    EXPECT_NEAR(exitAt, ticks[5] + kFrame, 1e-4);
    EXPECT_EQ(HitsOn(foe).size(), 6u);
    for (const Hit& h : HitsOn(foe)) {
        EXPECT_EQ(h.amount, 12);
        EXPECT_EQ(h.distance, AttackDistance::Continue);
    }
    // Gone at the end of the frame after the eighth tick.
    EXPECT_NEAR(goneAt, ticks[7] + kFrame, 1e-4);
    EXPECT_EQ(foe.attributes->moveSpdBonus, 0);
    EXPECT_TRUE(foe.effectDir.empty());
}

TEST_F(PeriodicFieldTest, TwoCirclesSlowOnceByTheStrongerCutUntilTheUnitLeavesBoth) {
    struct Case {
        const char* name;
        int firstSpd, secondSpd;
    };
    for (const Case& c : {Case{"weaker first", 20, 50}, Case{"stronger first", 50, 20}}) {
        SCOPED_TRACE(c.name);
        Unit& caster = Body(0, {-20, 0});
        Unit& foe = Body(1, {-10, 0});
        auto& a = Spawn<PoisonousCircle>("sk_poisonous_circle", {-1, 0}, &caster);
        auto& b = Spawn<PoisonousCircle>("sk_poisonous_circle", {1, 0}, &caster);
        a.spd = c.firstSpd;
        b.spd = c.secondSpd;
        Frames(1);
        MoveTo(foe, {-2, 0});  // inside the first only
        Frames(1);
        EXPECT_EQ(foe.attributes->moveSpdBonus, -c.firstSpd);
        MoveTo(foe, {0, 0});  // inside both
        Frames(1);
        EXPECT_EQ(foe.attributes->moveSpdBonus, -50);
        MoveTo(foe, {2, 0});  // the second only: the stronger cut stays
        Frames(1);
        EXPECT_EQ(foe.attributes->moveSpdBonus, -50);
        MoveTo(foe, {10, 0});
        Frames(1);
        EXPECT_EQ(foe.attributes->moveSpdBonus, 0);
        EXPECT_TRUE(foe.effectDir.empty());
        for (eng::Object* o : {&a.object(), &b.object(), &caster.object(), &foe.object()})
            scene.Destroy(o);
        Frames(1);
    }
}

TEST_F(PeriodicFieldTest, EveryEntryPoisonsAgainAndAlliesAreLeftAlone) {
    Unit& caster = Body(0, {-20, 0});
    Unit& foe = Body(1, {0, 0});
    Unit& ally = Body(0, {0.5f, 0});
    auto& circle = Spawn<PoisonousCircle>("sk_poisonous_circle", {0, 0}, &caster);
    circle.duVal = 7;
    Frames(1);
    EXPECT_EQ(foe.bufferHandle->GetPoisonSlot().stacks, 7);
    foe.bufferHandle->ClearEffects();
    ASSERT_EQ(foe.bufferHandle->GetPoisonSlot().stacks, 0);
    MoveTo(foe, {10, 0});
    Frames(1);
    MoveTo(foe, {0, 0});
    Frames(1);
    EXPECT_EQ(foe.bufferHandle->GetPoisonSlot().stacks, 7);
    EXPECT_EQ(ally.attributes->moveSpdBonus, 0);
    EXPECT_EQ(ally.bufferHandle->GetPoisonSlot().stacks, 0);
    ASSERT_EQ(circle.GetTargets().size(), 1u);
    EXPECT_EQ(circle.GetTargets()[0].get(), &foe);
}

}  // namespace
