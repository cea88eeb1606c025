// The perks that throw: flying blades, the knife fan, the twin swords, the palm blasts, the
// falling wheels, the orbiting guard and the twin wheels, learnt by the battle unit and run
// frame by frame with the shipped thrown kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <algorithm>

#include "combat/throws/throw_bjfj.hpp"
#include "combat/throws/throw_fd.hpp"
#include "combat/throws/throw_fhl.hpp"
#include "combat/throws/throw_fj.hpp"
#include "combat/throws/throw_hsy.hpp"
#include "combat/throws/throw_hxs.hpp"
#include "combat/throws/throw_pk.hpp"
#include "effects/entities/field_fixture.hpp"
#include "effects/passive/flying_knife_perk.hpp"
#include "effects/passive/inner_power_perk.hpp"
#include "effects/passive/move_speed_perk.hpp"
#include "effects/passive/speed_perk.hpp"
#include "effects/passive/throw_bjfj_perk.hpp"
#include "effects/passive/throw_fhl_perk.hpp"
#include "effects/passive/throw_pk_perk.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"

namespace {

using field_testing::FieldTest;

// Runs each throwing perk on a small field and judges it by the thrown objects that are alive
// afterwards. A test places the hero, sets any card bits, learns the perk and then runs one frame,
// in which the first volley leaves. The hero has to exist before the perk is learnt, because
// learning gives the perk to the battle unit. Bits, cards and learnt perks live in the PerkSystem
// singleton, which is shared by all tests, so it is reset around each test and between the cases
// of a table.
constexpr float kHeight = 2.4f;  // the fighters' picture

class VolleyPerksTest : public FieldTest {
  protected:
    VolleyPerksTest() {
        // The timing tests compare perk intervals, counted in ticks, with real seconds, and that
        // only works at this game speed.
        SetGameSpeed(BalanceConfig::gameSpeed);
        PerkSystem::ResetInstance();
        // A kind is found by its place in this list, from throw_fd at 5 to throw_bjfj at 11, so
        // the first five places must stay even though no perk here uses them.
        library->throws = {"",         "",         "",          "",         "",
                           "throw_fd", "throw_pk", "throw_hsy", "throw_fhl", "throw_hxs",
                           "throw_fj", "throw_bjfj"};
    }
    ~VolleyPerksTest() override { PerkSystem::ResetInstance(); }

    // The large hit point total keeps the hero alive through the hits of 1000 that the guard test
    // deals.
    Unit& Hero(eng::Vec2 at = {}, float face = 1) {
        Unit& u = Body(0, at, 100000);
        u.faceX = face;
        MakeHero(u);
        return u;
    }
    // The level is set before the perk is handed over and stays as set, which the damage table
    // relies on. The perk is returned so that a test can read its targets or push its timer
    // forward.
    template <class P>
    std::shared_ptr<P> Learn(int level = 1) {
        auto perk = std::make_shared<P>();
        perk->SetLevel(level);
        PerkSystem::GetInstance().LearnSkill(perk);
        return perk;
    }
    // An enemy listed once on its side (a fighter's record already lists it).
    Unit& Foe(eng::Vec2 at) {
        // Only the first matching entry is erased, so the unit stays listed once. With a double
        // entry, one enemy would fill two of the four places that the blades' target list has.
        Unit& u = Body(1, at);
        auto& list = u.GetPlayer()->GetUnits();
        list.erase(std::find_if(list.begin(), list.end(), [&](auto& h) { return h.get() == &u; }));
        return u;
    }
    static PerkSystem& Perks() { return PerkSystem::GetInstance(); }
    // Removes every thrown object and says how many there were.
    int Sweep() {
        // The count also serves to detect volleys: once the field is swept, a later result above 0
        // means that a perk has fired since.
        int n = 0;
        for (Throw* t : All<Throw>()) {
            scene.Destroy(&t->object());
            ++n;
        }
        return n;
    }
    // Starts each case of a table on an empty field with a fresh perk system.
    void Clear() {
        // Throws, units and perks all go before the frame runs, so that frame finishes the
        // removals without a new volley starting in it.
        Sweep();
        for (Unit* u : All<Unit>()) scene.Destroy(&u->object());
        PerkSystem::ResetInstance();
        Frames(1);
    }
    static float X(const eng::Component& c) { return c.transform().position().x; }
    static float Y(const eng::Component& c) { return c.transform().position().y; }
};

TEST_F(VolleyPerksTest, EachThrowCarriesTheIntegerShareOfItsAttribute) {
    // The set function runs once the hero stands and before the first frame; damages is called
    // after that frame. The expected value holds for every single throw, not for their sum.
    struct Case {
        const char* what;
        std::function<void(Unit&)> set;
        std::function<std::vector<int>()> damages;
        int expected;
        std::size_t count;
    };
    // The argument is a null pointer used only for its type, which picks the kind of throw to look
    // for. The function it returns searches the field when called, so it sees the throws of the
    // case being run.
    const auto damagesOf = [this](auto* tag) {
        using K = std::remove_pointer_t<decltype(tag)>;
        return [this] {
            std::vector<int> out;
            for (K* k : All<K>()) out.push_back(k->damage);
            return out;
        };
    };
    // The blades row also places an enemy, because blades need a target; the other rows throw
    // without one. The two knife rows differ only in level: 170 at level 1 and 270 at level 3, so
    // 50 more for each level at an attack of 100.
    const Case cases[] = {
        {"blades", [&](Unit& u) { u.attributes->atkBase = 60; Body(1, {10, 0}); Learn<ThrowBJFJPerk>(2); },
         damagesOf((ThrowBJFJ*)nullptr), 120, 1},
        {"knives 1", [&](Unit& u) { u.attributes->atkBase = 100; Learn<FlyingKnifePerk>(1); },
         damagesOf((ThrowFD*)nullptr), 170, 6},
        {"knives 3", [&](Unit& u) { u.attributes->atkBase = 100; Learn<FlyingKnifePerk>(3); },
         damagesOf((ThrowFD*)nullptr), 270, 6},
        {"swords", [&](Unit& u) { u.attributes->atkBase = 101; Learn<SpeedPerk>(2); },
         damagesOf((ThrowFJ*)nullptr), 131, 2},
        {"swords bit 2",
         [&](Unit& u) {
             // Attack and level match the row above, which expects 131. The extra 100 here comes
             // from the speed of 50 together with bit 2.
             u.attributes->atkBase = 101;
             u.attributes->spdBase = 50;
             Perks().speedMask = PerkSystem::kBit2;
             Learn<SpeedPerk>(2);
         },
         damagesOf((ThrowFJ*)nullptr), 231, 2},
        {"palm", [&](Unit& u) { u.attributes->nlBase = 100; Learn<ThrowPKPerk>(1); },
         damagesOf((ThrowPK*)nullptr), 115, 1},
        {"falling wheels", [&](Unit& u) { u.attributes->atkBase = 100; Learn<ThrowFHLPerk>(1); },
         damagesOf((ThrowFHL*)nullptr), 140, 2},
        {"guard", [&](Unit& u) { u.attributes->nlBase = 200; Learn<InnerPowerPerk>(1); },
         damagesOf((ThrowHSY*)nullptr), 230, 1},
        {"wheels", [&](Unit& u) { u.attributes->nlBase = 100; Learn<MoveSpeedPerk>(2); },
         damagesOf((ThrowHXS*)nullptr), 90, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& hero = Hero();
        c.set(hero);
        Frames(1);
        const std::vector<int> got = c.damages();
        // The count is checked as well because the loop below would pass on an empty list.
        EXPECT_EQ(got.size(), c.count);
        for (int d : got) EXPECT_EQ(d, c.expected);
        Clear();
    }
    // The wheels' pull grows with the level: (level + 4) / 100.
    Hero().attributes->nlBase = 100;
    Learn<MoveSpeedPerk>(2);
    Frames(1);
    // At level 2 this is (2 + 4) / 100 = 0.06.
    for (ThrowHXS* w : All<ThrowHXS>()) EXPECT_FLOAT_EQ(w->zlPower, 0.06f);
}

TEST_F(VolleyPerksTest, EachPerkFiresOnItsFirstFrameThenOncePerInterval) {
    struct Case {
        const char* what;
        std::function<void()> learn;
        float interval;
    };
    const Case cases[] = {
        {"blades", [&] { Learn<ThrowBJFJPerk>(); }, 3},
        {"knives", [&] { Learn<FlyingKnifePerk>(); }, 5},
        {"swords", [&] { Learn<SpeedPerk>(); }, 3},
        {"palm", [&] { Learn<ThrowPKPerk>(); }, 6},
        {"falling wheels", [&] { Learn<ThrowFHLPerk>(); }, 4},
        {"guard", [&] { Learn<InnerPowerPerk>(); }, 8},
        {"wheels", [&] { Learn<MoveSpeedPerk>(); }, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hero();
        Body(1, {10, 0});
        c.learn();
        Frames(1);
        // The volley of the first frame is swept away here, so that only later ones are timed.
        EXPECT_GT(Sweep(), 0);
        // One tick is one real second at this game speed.
        const double start = eng::Time::unscaledTime;
        std::vector<double> volleys;
        // The window closes half a second after the second volley is due and well before the
        // third. For an interval of 3 it ends at 6.5, while a third volley would come at 9.
        while (eng::Time::unscaledTime < start + 2 * c.interval + 0.5) {
            Frames(1);
            if (Sweep() > 0) volleys.push_back(eng::Time::unscaledTime - start);
        }
        ASSERT_EQ(volleys.size(), 2u);
        EXPECT_NEAR(volleys[0], c.interval, 0.05);
        // The second volley gets twice the slack, since any lateness of the first carries over
        // into it.
        EXPECT_NEAR(volleys[1], 2 * c.interval, 0.1);
        Clear();
    }
}

TEST_F(VolleyPerksTest, ThreeDodgesBringTheSwordsNineTenthsOfAnIntervalSooner) {
    Unit& hero = Hero();
    hero.attributes->evaBase = 75;
    Unit& foe = Body(1, {100, 0});
    auto speed = Learn<SpeedPerk>();
    // The dodge bonus needs both parts: bit 1 in the mask and a dodge card that points at the
    // learnt perk.
    auto card = std::make_shared<PerkOption>();
    card->skill = speed;
    Perks().dodgeOption = card;
    Perks().speedMask = PerkSystem::kBit1;
    Frames(1);
    ASSERT_EQ(Sweep(), 2);
    const double start = eng::Time::unscaledTime;
    // One scripted roll of 0 for each of the three hits, so that with an evasion of 75 each is
    // dodged and deals 0.
    eng::Random::Script({0, 0, 0});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hero.DealDamage(&foe, 10, DamageFlags::WaiGong, AttackDistance::Short, nullptr,
                                  nullptr),
                  0);
    // Stays at -1 until a volley is seen. Had the dodges changed nothing, the swords would come at
    // about 3 seconds, still inside the limit of 4, and the test would fail on the value below.
    double next = -1;
    while (next < 0 && eng::Time::unscaledTime < start + 4) {
        Frames(1);
        if (Sweep() > 0) next = eng::Time::unscaledTime - start;
    }
    // 0.9 of the 3-tick interval came with the dodges: the volley is due after 0.3 s.
    EXPECT_NEAR(next, 0.3, 0.05);
}

TEST_F(VolleyPerksTest, KnivesSwordsAndWheelsMakeTheSamePatternWhicheverWayTheHeroFaces) {
    // Knives (kind 0) by their aim, swords (1) and wheels (2) by their side.
    struct Shot {
        // Fields that do not matter for a kind stay 0. Sorting goes by kind first, which puts the
        // six knives at 0 to 5, the swords at 6 and 7 and the wheels at 8 and 9.
        int kind;
        float x, aimX, aimY, speed;
        bool operator<(const Shot& o) const {
            return std::tie(kind, x, aimX, aimY, speed) <
                   std::tie(o.kind, o.x, o.aimX, o.aimY, o.speed);
        }
    };
    // Builds a fresh field for one facing and boils the volley down to a sorted list, so that two
    // facings can be compared entry by entry whatever order the throws were made in. Swords and
    // wheels keep only the sign of their side, -1 or 1.
    const auto shots = [&](float face) {
        Hero({0, 0}, face);
        Learn<FlyingKnifePerk>();
        Learn<SpeedPerk>();
        Learn<MoveSpeedPerk>();
        Frames(1);
        std::vector<Shot> out;
        for (ThrowFD* k : All<ThrowFD>()) out.push_back({0, 0, k->aimPoint.x, k->aimPoint.y, 0});
        for (ThrowFJ* s : All<ThrowFJ>()) out.push_back({1, std::copysign(1.0f, X(*s)), 0, 0, s->flightSpeed});
        for (ThrowHXS* w : All<ThrowHXS>())
            out.push_back({2, std::copysign(1.0f, w->centre.x), 0, 0, w->flightSpeed});
        std::sort(out.begin(), out.end());
        Clear();
        return out;
    };
    const std::vector<Shot> right = shots(1);
    const std::vector<Shot> left = shots(-1);
    ASSERT_EQ(right.size(), 10u);
    ASSERT_EQ(left.size(), right.size());
    for (std::size_t i = 0; i < right.size(); ++i) {
        EXPECT_EQ(left[i].kind, right[i].kind);
        EXPECT_FLOAT_EQ(left[i].x, right[i].x);
        EXPECT_NEAR(left[i].aimX, right[i].aimX, 1e-4);
        EXPECT_NEAR(left[i].aimY, right[i].aimY, 1e-4);
        EXPECT_FLOAT_EQ(left[i].speed, right[i].speed);
    }
    // The fan: three aimed 40 to each side, at rises of +12, 0 and -12 from the quarter height.
    const float c = kHeight * 0.25f;
    // In the order of the sort, by aim x and then aim y. The quarter height is 2.4 * 0.25 = 0.6,
    // so the three rises end at -11.4, 0.6 and 12.6.
    const float aims[6][2] = {{-40, c - 12}, {-40, c}, {-40, c + 12},
                              {40, c - 12},  {40, c},  {40, c + 12}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(right[i].aimX, aims[i][0], 1e-4);
        EXPECT_NEAR(right[i].aimY, aims[i][1], 1e-4);
    }
    // Each sword and wheel flies outward on its own side.
    for (std::size_t i = 6; i < right.size(); ++i) EXPECT_GT(right[i].x * right[i].speed, 0);
}

TEST_F(VolleyPerksTest, ThePalmGoesAheadASecondOnlyWithBitTwoAndBothDoubleWithBitOne) {
    struct Case {
        int mask;
        float face;
        std::size_t count;
        float scale;
    };
    for (const Case& c : {Case{0, 1, 1, 1}, Case{0, -1, 1, 1}, Case{2, 1, 2, 1},
                          Case{2, -1, 2, 1}, Case{1, 1, 1, 2}, Case{3, -1, 2, 2}}) {
        // Mask and facing in one number: mask 2 facing left shows as 19, facing right as 21.
        SCOPED_TRACE(c.mask * 10 + static_cast<int>(c.face));
        Hero({0, 0}, c.face);
        Perks().throwPKMask = c.mask;
        Learn<ThrowPKPerk>();
        Frames(1);
        auto blasts = All<ThrowPK>();
        ASSERT_EQ(blasts.size(), c.count);
        int ahead = 0;
        for (ThrowPK* b : blasts) {
            EXPECT_FLOAT_EQ(b->transform().localScale().x, c.scale);
            EXPECT_FLOAT_EQ(b->transform().localScale().y, c.scale);
            // It starts on its side and flies away from the hero.
            EXPECT_GT(X(*b) * b->flightSpeed, 0);
            if (X(*b) * c.face > 0) ++ahead;
        }
        // Holds for one blast and for two. As the check in the loop rules out a blast at x = 0, a
        // second one that is not ahead must be behind the hero.
        EXPECT_EQ(ahead, 1);
        Clear();
    }
}

TEST_F(VolleyPerksTest, TheFallingWheelsLandFifteenToEitherSideAndFiftyBelow) {
    for (float face : {1.0f, -1.0f}) {
        SCOPED_TRACE(face);
        Hero({0, 0}, face);
        Learn<ThrowFHLPerk>();
        Frames(1);
        auto wheels = All<ThrowFHL>();
        ASSERT_EQ(wheels.size(), 2u);
        // The wheels end on their own while the frames run. A handle turns empty when its wheel is
        // gone, where a plain pointer would dangle.
        std::vector<eng::Handle<ThrowFHL>> live(wheels.begin(), wheels.end());
        // Holds the last place where each wheel was seen alive, noted before every frame. That can
        // be a frame short of the landing point, hence the wide tolerances below.
        std::vector<eng::Vec3> last(2);
        for (int n = 0; n < 600 && (live[0] || live[1]); ++n) {
            for (int i = 0; i < 2; ++i)
                if (ThrowFHL* w = live[i].get(); w && !w->object().IsDestroying())
                    last[i] = w->transform().position();
            Frames(1);
        }
        // Left wheel first, so the checks do not depend on the order in which the wheels were
        // found.
        std::sort(last.begin(), last.end(), [](auto a, auto b) { return a.x < b.x; });
        EXPECT_NEAR(last[0].x, -15, 1.0);
        EXPECT_NEAR(last[1].x, 15, 1.0);
        EXPECT_NEAR(last[0].y, -50, 2.0);
        EXPECT_NEAR(last[1].y, -50, 2.0);
        Clear();
    }
}

TEST_F(VolleyPerksTest, BladesGoOnlyAtTheFirstFourEnemiesWithinReach) {
    Unit& hero = Hero();
    std::vector<Unit*> near;
    // The six stand at x = -12, -7, -2, 3, 8 and 13, all within reach. The three placed after them
    // are too far off.
    for (int i = 0; i < 6; ++i) near.push_back(&Foe({static_cast<float>(i * 5 - 12), 5}));
    Foe({40, 0});
    Foe({0, 20});
    Foe({-40, 0});
    auto perk = Learn<ThrowBJFJPerk>();
    Frames(1);
    ASSERT_EQ(perk->targets.size(), 4u);
    // The choice goes by order in the list, not by distance: the enemy at -12 is taken although
    // the one at 8 is nearer.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(perk->targets[i].get(), near[i]);
    auto blades = All<ThrowBJFJ>();
    // Four targets still mean a single blade, as no repeatable card has been picked. Which of the
    // four it flies at is left open, so the last check accepts any of them.
    ASSERT_EQ(blades.size(), 1u);
    EXPECT_NEAR(Y(*blades[0]), Y(hero) + 10, 1e-3);
    const Unit* aimed = blades[0]->target.get();
    EXPECT_TRUE(aimed == near[0] || aimed == near[1] || aimed == near[2] || aimed == near[3]);
}

TEST_F(VolleyPerksTest, TheRepeatableCardAddsBladesAndNoEnemyMeansNoBlade) {
    Hero();
    auto perk = Learn<ThrowBJFJPerk>();
    // Nobody near: no blade, and the countdown starts again.
    Frames(1);
    EXPECT_TRUE(All<ThrowBJFJ>().empty());
    // The timer starts over even when nothing was thrown, so an enemy who walks up later waits for
    // the next interval.
    EXPECT_LT(perk->elapsed, 0.1f);
    Body(1, {10, 0});
    auto card = std::make_shared<PerkOption>();
    card->count = 2;
    Perks().repeatOption = card;
    // Makes the perk due on the next frame without waiting out the interval. The volley is then
    // one blade plus the card's count of 2, so 3.
    perk->elapsed = perk->interval;
    Frames(1);
    EXPECT_EQ(All<ThrowBJFJ>().size(), 3u);
}

TEST_F(VolleyPerksTest, WithBitOneTheHeroTakesAFifthWhileTheGuardCircles) {
    Unit& hero = Hero();
    Unit& foe = Body(1, {100, 0});
    Perks().innerPowerMask = PerkSystem::kBit1;
    Learn<InnerPowerPerk>();
    Frames(1);
    ASSERT_EQ(All<ThrowHSY>().size(), 1u);
    // A factor on the damage taken: 0.2 lets a fifth through, 1 lets everything through.
    EXPECT_FLOAT_EQ(hero.mianShang, 0.2f);
    // Measures the hit by the hit points really lost. NoDodge keeps chance out of it, so the two
    // hits differ only in the guard.
    const auto hit = [&] {
        const int before = hero.attributes->GetHp();
        hero.DealDamage(&foe, 1000, DamageFlags::WaiGong | DamageFlags::NoDodge,
                        AttackDistance::Short, nullptr, nullptr);
        return before - hero.attributes->GetHp();
    };
    const int guarded = hit();
    RealSeconds(3.1);
    EXPECT_TRUE(All<ThrowHSY>().empty());
    EXPECT_FLOAT_EQ(hero.mianShang, 1.0f);
    const int full = hit();
    // Guards the division below. Comparing the two losses as a ratio cancels whatever else lowers
    // both hits, and the tolerance leaves room for whole-number damage.
    ASSERT_GT(full, 0);
    EXPECT_NEAR(static_cast<float>(guarded) / static_cast<float>(full), 0.2f, 0.01f);
}

TEST_F(VolleyPerksTest, TheGuardLeavesTheFactorAloneWithoutTheBitOrOnAnotherUnit) {
    Unit& hero = Hero();
    Learn<InnerPowerPerk>();
    Frames(1);
    EXPECT_EQ(All<ThrowHSY>().size(), 1u);
    EXPECT_FLOAT_EQ(hero.mianShang, 1.0f);
    Clear();

    // A hero stands elsewhere, and the perk is bound straight to another unit instead of being
    // learnt. The bit is set again after the reset, so the owner is the only reason left for the
    // factor to stay at 1.
    Hero({-30, 0});
    Unit& other = Body(0, {0, 0});
    Perks().innerPowerMask = PerkSystem::kBit1;
    auto perk = std::make_shared<InnerPowerPerk>();
    perk->Bind(other);
    Frames(1);
    EXPECT_EQ(All<ThrowHSY>().size(), 1u);
    EXPECT_FLOAT_EQ(other.mianShang, 1.0f);
    // The guard's end is checked too, because that is the other moment at which the factor could
    // be changed.
    RealSeconds(3.1);
    EXPECT_FLOAT_EQ(other.mianShang, 1.0f);
}

TEST_F(VolleyPerksTest, TheWheelsBonusIsOnOnceWhileAnyWheelFlies) {
    Unit& hero = Hero();
    // Read before the perk is learnt, so later checks measure only what the wheels add.
    const int base = hero.attributes->moveSpdBonus;
    Perks().moveSpeedMask = PerkSystem::kBit1;
    auto perk = Learn<MoveSpeedPerk>();
    Frames(1);
    EXPECT_EQ(hero.attributes->moveSpdBonus, base + 30);
    EXPECT_EQ(perk->liveWheels, 2);
    for (ThrowHXS* w : All<ThrowHXS>()) EXPECT_FLOAT_EQ(w->jiansu, 0.3f);
    // A second volley while the first flies: still +30.
    perk->elapsed = perk->interval;
    Frames(1);
    // The count covers the wheels of both volleys, 2 + 2, while the bonus depends only on whether
    // the count is above 0.
    EXPECT_EQ(perk->liveWheels, 4);
    EXPECT_EQ(hero.attributes->moveSpdBonus, base + 30);
    // Wheels dispelled or destroyed early end their share all the same.
    auto wheels = All<ThrowHXS>();
    ASSERT_EQ(wheels.size(), 4u);
    wheels[0]->Dispel();
    scene.Destroy(&wheels[1]->object());
    wheels[2]->Dispel();
    // The frame lets all three endings reach the perk: 4 wheels less two dispelled and one
    // destroyed leaves 1, and the bonus has to stay for that one.
    Frames(1);
    EXPECT_EQ(perk->liveWheels, 1);
    EXPECT_EQ(hero.attributes->moveSpdBonus, base + 30);
    scene.Destroy(&wheels[3]->object());
    Frames(1);
    EXPECT_EQ(perk->liveWheels, 0);
    EXPECT_EQ(hero.attributes->moveSpdBonus, base);
    // An extra end never takes the count below 0 nor the bonus twice.
    perk->OnWheelEnd();
    EXPECT_EQ(perk->liveWheels, 0);
    EXPECT_EQ(hero.attributes->moveSpdBonus, base);
}

TEST_F(VolleyPerksTest, TheWheelsEndOnTheirOwnAndTheBonusGoesWithTheLast) {
    Unit& hero = Hero();
    const int base = hero.attributes->moveSpdBonus;
    Perks().moveSpeedMask = PerkSystem::kBit1;
    auto perk = Learn<MoveSpeedPerk>();
    Frames(1);
    EXPECT_EQ(hero.attributes->moveSpdBonus, base + 30);
    // Long enough for the wheels to run out, yet shorter than the interval of 8, so no second
    // volley can blur the result.
    RealSeconds(7);
    EXPECT_TRUE(All<ThrowHXS>().empty());
    EXPECT_EQ(perk->liveWheels, 0);
    EXPECT_EQ(hero.attributes->moveSpdBonus, base);
}

TEST_F(VolleyPerksTest, WithoutBitOneTheWheelsDoNotSlowAndTheHeroKeepsItsPace) {
    Unit& hero = Hero();
    const int base = hero.attributes->moveSpdBonus;
    auto perk = Learn<MoveSpeedPerk>();
    Frames(1);
    auto wheels = All<ThrowHXS>();
    ASSERT_EQ(wheels.size(), 2u);
    for (ThrowHXS* w : wheels) EXPECT_FLOAT_EQ(w->jiansu, 0);
    EXPECT_EQ(hero.attributes->moveSpdBonus, base);
    RealSeconds(7);
    EXPECT_EQ(hero.attributes->moveSpdBonus, base);
    // The count has to return to 0 without the bit as well, though no bonus hangs on it here.
    EXPECT_EQ(perk->liveWheels, 0);
}

}  // namespace
