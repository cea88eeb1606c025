// The fields that strike once at entry: the thunder field, the water spout, the lightning storm
// and the caltrop, fed by their real range triggers.
#include <gtest/gtest.h>

#include "effects/buffs/buff_handler.hpp"
#include "effects/buffs/weaken_status.hpp"
#include "effects/entities/caltrop.hpp"
#include "effects/entities/fountain.hpp"
#include "effects/entities/lighting_storm.hpp"
#include "effects/entities/thunder_power.hpp"
#include "field_fixture.hpp"
#include "skills/perks/perk_system.hpp"

namespace {

using field_testing::FieldTest;
using field_testing::Hit;

// Each test spawns a real field template, sets its public values before the first frame runs its
// start, and then moves a unit from outside into range. The next frame lets the range trigger
// report the entry. Results are read from two places: the HitRecorder behind HitsOn for strikes,
// and moveSpdBonus for slows, which must return to its earlier value when the unit leaves or the
// field ends. Where a test loops over cases, it destroys its units at the end of a round so that
// the next starts on an empty field.
class EntryFieldTest : public FieldTest {};

TEST_F(EntryFieldTest, TheThunderFieldSlowsByFortyPerCentOfThePaceAtEntryAndGivesItBack) {
    Unit& caster = Body(0, {-20, 0});
    Unit& foe = Body(1, {10, 0});
    foe.attributes->AddMoveSpeedBonus(-20);  // an earlier slow: the pace is 80
    auto& field = Spawn<ThunderPower>("sk_thunder_power", {0, 0}, &caster);
    field.damage = 25;
    // A long life keeps the field standing through the test, so the pace comes back because the
    // unit leaves and not because the field ends.
    field.life = 100;
    Frames(1);
    MoveTo(foe, {0, 0});
    Frames(1);
    // The cut is 40 % of the current pace of 80, which is 32. Taken from the base of 100 it would
    // be 40 and the bonus would read -60.
    EXPECT_EQ(foe.attributes->moveSpdBonus, -20 - 32);
    ASSERT_EQ(HitsOn(foe).size(), 1u);
    const Hit& hit = HitsOn(foe)[0];
    EXPECT_EQ(hit.amount, 25);
    EXPECT_EQ(hit.attacker, &caster);
    EXPECT_EQ(hit.distance, AttackDistance::Continue);
    EXPECT_EQ(hit.flags & DamageFlags::NeiGong, DamageFlags::NeiGong);
    // Staying inside strikes no more.
    Frames(30);
    EXPECT_EQ(HitsOn(foe).size(), 1u);
    // Another change of pace meanwhile does not alter what comes back.
    foe.attributes->AddMoveSpeedBonus(-10);
    MoveTo(foe, {10, 0});
    Frames(1);
    // The bonus was -20 - 32 - 10 = -62, and leaving returns the stored 32. A cut worked out anew
    // at the exit would give another number.
    EXPECT_EQ(foe.attributes->moveSpdBonus, -30);
}

TEST_F(EntryFieldTest, TheThunderStatusComesOnDrawsSixToNineOnly) {
    Unit& caster = Body(0, {-20, 0});
    for (int draw = 0; draw < 10; ++draw) {
        SCOPED_TRACE(draw);
        Unit& foe = Body(1, {10, 0});
        auto& field = Spawn<ThunderPower>("sk_thunder_power", {0, 0}, &caster);
        field.ruoVal = 18;
        field.damage = 5;
        Frames(1);
        MoveTo(foe, {0, 0});
        // The critical roll of the hit comes first, then the thunder's draw.
        eng::Random::Script({99, double(draw)});
        // The script is set only now, after the field's first frame, so that the entry strike is
        // what consumes the two values. A draw of 5 leaves the slot at 0, a draw of 6 gives 18
        // stacks.
        Frames(1);
        ASSERT_EQ(HitsOn(foe).size(), 1u);
        EXPECT_EQ(foe.bufferHandle->GetWeakenSlot().stacks, draw > 5 ? 18 : 0);
        // Values left over would feed the next round's rolls. If the ASSERT above ends the test
        // early, the fixture's destructor clears them instead.
        eng::Random::ClearScript();
        scene.Destroy(&foe.object());
        scene.Destroy(&field.object());
        Frames(1);
    }
}

TEST_F(EntryFieldTest, ASecondBoxOfAListedUnitIsIgnored) {
    Unit& caster = Body(0, {-20, 0});
    // The last argument gives the unit two equal boxes, so a range trigger can meet the same unit
    // twice in one entry.
    Unit& twin = Body(1, {10, 0}, 1000, 2);
    auto& thunder = Spawn<ThunderPower>("sk_thunder_power", {0, 0}, &caster);
    auto& spout = Spawn<Fountain>("sk_fountain", {0.2f, 0}, &caster);
    // The offsets differ, but the point {0, 0} lies in the range of all three fields, so a single
    // move enters them together.
    auto& storm = Spawn<LightingStorm>("sk_lighting_storm", {-0.2f, 3.6f}, &caster);
    thunder.life = spout.life = 100;
    storm.life = 100;
    thunder.damage = spout.damage = storm.damage = 10;
    Frames(1);
    MoveTo(twin, {0, 0});
    Frames(1);
    EXPECT_EQ(thunder.GetTargets().size(), 1u);
    EXPECT_EQ(spout.GetTargets().size(), 1u);
    EXPECT_EQ(storm.GetTargets().size(), 1u);
    // One hit and one cut each: thunder 40 % of 100, the spout 40 % of the 60 left, the
    // storm 70 % of the base.
    EXPECT_EQ(HitsOn(twin).size(), 3u);
    // In the order above the cuts are 40, 24 and 70, together 134. The spout and the thunder take
    // a share of the pace that is left, so the split depends on who comes first; comparing the sum
    // with the bonus holds in any order.
    EXPECT_EQ(thunder.slows.CutOf(twin) + spout.slows.CutOf(twin) + storm.slows.CutOf(twin),
              -twin.attributes->moveSpdBonus);
    MoveTo(twin, {10, 0});
    Frames(1);
    EXPECT_EQ(twin.attributes->moveSpdBonus, 0);
}

TEST_F(EntryFieldTest, TheSpoutLiftsAndStrikesInItsFirstSecondOnly) {
    Unit& caster = Body(0, {-20, 0});
    Unit& walker = Body(1, {10, 0});
    Unit& flyer = Body(1, {12, 0});
    Unit& late = Body(1, {14, 0});
    // A flying unit is struck and slowed like the others but must not be lifted, hence its
    // vertical speed of 0 below.
    flyer.isFly = true;
    auto& spout = Spawn<Fountain>("sk_fountain", {0, 0}, &caster);
    spout.damage = 40;
    Frames(1);
    MoveTo(walker, {0, 0});
    MoveTo(flyer, {0.3f, 0});
    Frames(1);
    ASSERT_EQ(HitsOn(walker).size(), 1u);
    EXPECT_EQ(HitsOn(walker)[0].amount, 40);
    EXPECT_EQ(HitsOn(walker)[0].distance, AttackDistance::Continue);
    EXPECT_GT(walker.rb->velocity().y, 1.0f);
    ASSERT_EQ(HitsOn(flyer).size(), 1u);
    EXPECT_FLOAT_EQ(flyer.rb->velocity().y, 0);
    EXPECT_EQ(walker.attributes->moveSpdBonus, -40);
    // At 1.5 s a newcomer is only slowed.
    GameSeconds(1.5 - eng::Time::time);
    // GameSeconds takes a duration, so subtracting the current time above brings the clock to 1.5
    // s. That matches the spout's age because it was spawned at the very start of the test.
    MoveTo(late, {-0.3f, 0});
    Frames(1);
    EXPECT_TRUE(HitsOn(late).empty());
    EXPECT_FLOAT_EQ(late.rb->velocity().y, 0);
    EXPECT_EQ(late.attributes->moveSpdBonus, -40);
    // Four game seconds in all; every slow comes back when it goes.
    eng::Handle<Fountain> alive = &spout;
    GameSeconds(2.4);
    // About 1.5 + 2.4 s have passed, just under 3.95 with the extra frame; the next 0.2 s cross
    // the four-second end. From there the spout may be reached only through the handle, as the
    // reference dangles.
    EXPECT_TRUE(alive);
    GameSeconds(0.2);
    EXPECT_FALSE(alive);
    // None of the three was moved out of range, so these slows are returned by the spout's end and
    // not by an exit.
    for (Unit* u : {&walker, &flyer, &late}) EXPECT_EQ(u->attributes->moveSpdBonus, 0);
}

TEST_F(EntryFieldTest, TheStormLastsTwoRealSecondsAndTakesNobodyInItsLastThree) {
    // Two game speeds with the same real-time waits show that the storm's life does not scale with
    // the game clock.
    for (float speed : {1.8f, 3.6f}) {
        SCOPED_TRACE(speed);
        SetGameSpeed(speed);
        Unit& caster = Body(0, {-20, 0});
        Unit& early = Body(1, {10, 0});
        Unit& late = Body(1, {12, 0});
        auto& storm = Spawn<LightingStorm>("sk_lighting_storm", {0, 3.6f}, &caster);
        storm.damage = 90;
        eng::Handle<LightingStorm> alive = &storm;
        const double start = eng::Time::unscaledTime;
        Frames(1);
        MoveTo(early, {0, 0});
        Frames(1);
        ASSERT_EQ(HitsOn(early).size(), 1u);
        EXPECT_EQ(HitsOn(early)[0].amount, 90);
        EXPECT_EQ(HitsOn(early)[0].distance, AttackDistance::Continue);
        EXPECT_EQ(early.attributes->moveSpdBonus, -70);
        // The base changes while it stands inside: it gets back the 70 it lost.
        early.attributes->moveSpdBase = 200;
        // Waiting for the rest of 1.75 s counts the frames already run. This lands inside the last
        // 0.3 s, which begin at 1.7.
        RealSeconds(1.75 - (eng::Time::unscaledTime - start));
        MoveTo(late, {0.3f, 0});
        Frames(1);
        EXPECT_TRUE(HitsOn(late).empty());
        EXPECT_EQ(late.attributes->moveSpdBonus, 0);
        RealSeconds(0.2);
        // The age is now about 1.97 s, so the storm still stands; 0.1 s more takes it past 2.
        EXPECT_TRUE(alive);
        RealSeconds(0.1);
        EXPECT_FALSE(alive);
        // A refund of 70 % of the new base would be 140 and leave the bonus at +70.
        EXPECT_EQ(early.attributes->moveSpdBonus, 0);
        for (Unit* u : {&caster, &early, &late}) scene.Destroy(&u->object());
        Frames(1);
    }
}

TEST_F(EntryFieldTest, ACaltropLastsOneStepOrFourWithTheUpgradeSetBeforeItsStart) {
    struct Case {
        bool upgraded;
        int uses;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 4}}) {
        SCOPED_TRACE(c.upgraded);
        // Upgrades live in a shared instance, so without the reset a mask set earlier would reach
        // the case that has none.
        PerkSystem::ResetInstance();
        Unit& hero = Body(0, {-20, 0});
        MakeHero(hero);
        Unit& ally = Body(0, {0, 0});
        Unit& foe = Body(1, {10, 0});
        auto& caltrop = Spawn<Caltrop>("sk_caltrop", {0, 0}, &hero);
        caltrop.damage = 160;
        // The mask may follow the spawn, but it must come before the first frame, in which the
        // caltrop starts and takes its number of uses.
        if (c.upgraded) PerkSystem::GetInstance().attackPerkMask |= 1;
        eng::Handle<Caltrop> alive = &caltrop;
        Frames(1);
        // An ally on it spends nothing.
        EXPECT_TRUE(HitsOn(ally).empty());
        // Five entries are one more than the largest number of uses, so the loop also shows that a
        // spent caltrop strikes no further.
        for (int step = 1; step <= 5; ++step) {
            MoveTo(foe, {0, 0});
            Frames(1);
            MoveTo(foe, {10, 0});
            Frames(1);
        }
        const auto& hits = HitsOn(foe);
        ASSERT_EQ(int(hits.size()), c.uses);
        EXPECT_EQ(hits[0].amount, 160);
        // Masking with both kinds proves that the first is set and the second is not.
        EXPECT_EQ(hits[0].flags & (DamageFlags::WaiGong | DamageFlags::NeiGong),
                  DamageFlags::WaiGong);
        EXPECT_EQ(hits[0].distance, AttackDistance::Continue);
        EXPECT_EQ(hits[0].attacker, &hero);
        EXPECT_FALSE(alive);
        for (Unit* u : {&hero, &ally, &foe}) scene.Destroy(&u->object());
        Frames(1);
    }
}

TEST_F(EntryFieldTest, TheUpgradeCountsOnlyForTheBattleUnitsCaltrops) {
    Unit& hero = Body(0, {-20, 0});
    Unit& other = Body(0, {-25, 0});
    MakeHero(hero);
    PerkSystem::GetInstance().attackPerkMask |= 1;
    auto& caltrop = Spawn<Caltrop>("sk_caltrop", {0, 0}, &other);
    Frames(1);
    // The owner is on the hero's side but is not the hero, so the caltrop keeps 1 use where the
    // upgrade would give 4. The value is read after a frame because the start sets it.
    EXPECT_EQ(caltrop.usesLeft, 1);
}

}  // namespace
