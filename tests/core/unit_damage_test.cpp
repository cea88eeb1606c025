// The road of one hit: factors, defence, penetration, the shield, the critical roll, dodge,
// the passives of both sides in their order, life drain and knock-back.
#include <gtest/gtest.h>

#include "core/damage_flags.hpp"
#include "core/unit_fight_fixture.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "effects/passive/no_effect_trait.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"

namespace {

using fight_testing::FightTest;
using fight_testing::Log;

// The two kinds of hit used here. The first is weighed against external defence and pierce, the
// second against their inner counterparts.
constexpr int kWai = DamageFlags::WaiGong;
constexpr int kNei = DamageFlags::NeiGong;

// One row of the damage table: the hit, the target's protection, the attacker's pierce and the
// three outcomes. The result is kept apart from the lost hit points because a probe returns a
// number without hurting anybody.
struct HitCase {
    // Also used as the test's name suffix, so it must be unique within the table and contain only
    // letters, digits or underscores.
    const char* name;
    int amount;
    int flags;
    AttackDistance distance;
    int externalDefence;
    int innerDefence;
    int externalPierce;  // the attacker's equipment
    int innerPierce;
    int shield;
    bool innerShieldPerk;  // the target is the hero holding the perk that shields inner hits
    int result;
    int hpLost;
    int shieldLeft;
};

// Cases print as their names (in failure messages), not as a dump of their bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class HitTableTest : public FightTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTableTest, DealsWhatDefenceAndShieldLeave) {
    const HitCase& c = GetParam();
    Unit& attacker = Fighter(0, 100, "attacker");
    // With 200 hit points the target outlives the largest hit in the table, so its loss is never
    // cut short at zero.
    Unit& target = Fighter(1, 200, "target");
    target.attributes->defBase = c.externalDefence;
    target.attributes->defFBase = c.innerDefence;
    // Pierce is taken off the defence before the hit is reduced: 70 - 20 leaves 50, which halves
    // the hit. A pierce of 40 against a defence of 20 counts as no defence and adds no extra
    // damage.
    attacker.attributes->equipment.wc = c.externalPierce;
    attacker.attributes->equipment.fc = c.innerPierce;
    target.hudun = c.shield;
    if (c.innerShieldPerk) {
        MakeHero(target);
        // This bit lets the hero's shield take inner hits. Without it a shield of 50 is passed by
        // and 100 hit points are lost; with it the shield is used up and only 50 are lost.
        PerkSystem::GetInstance().growthMask = 2;
    }

    EXPECT_EQ(target.DealDamage(&attacker, c.amount, c.flags, c.distance, nullptr, nullptr),
              c.result);
    EXPECT_EQ(200 - target.attributes->GetHp(), c.hpLost);
    EXPECT_EQ(target.hudun, c.shieldLeft);
}

// Defence comes before the shield. In shieldTakesAll, 60 is halved to 30, the shield drops from 50
// to 20 and the hit returns 0; the other order would let 10 through to be halved. In
// reboundIgnoresPierce a pierce of 50 would cancel the defence and give 100, so the expected 50
// shows that it is not applied. The probe rows return 2 and leave the hit points alone.
INSTANTIATE_TEST_SUITE_P(
    Hits, HitTableTest,
    ::testing::Values(
        HitCase{"defence50Halves", 100, kWai, AttackDistance::Short, 50, 0, 0, 0, 0, false, 50, 50,
                0},
        HitCase{"noDefenceWhole", 100, kWai, AttackDistance::Far, 0, 0, 0, 0, 0, false, 100, 100,
                0},
        HitCase{"pierceBelowDefence", 100, kWai, AttackDistance::Short, 70, 0, 20, 0, 0, false, 50,
                50, 0},
        HitCase{"pierceBeyondDefence", 100, kWai, AttackDistance::Short, 20, 0, 40, 0, 0, false,
                100, 100, 0},
        HitCase{"innerUsesInnerDefence", 100, kNei, AttackDistance::Short, 0, 50, 0, 0, 0, false,
                50, 50, 0},
        HitCase{"innerPierce", 100, kNei, AttackDistance::Short, 0, 60, 0, 10, 0, false, 50, 50, 0},
        HitCase{"reboundIgnoresPierce", 100, kWai, AttackDistance::Rebound, 50, 0, 50, 0, 0, false,
                50, 50, 0},
        HitCase{"innerPassesShield", 100, kNei, AttackDistance::Short, 0, 0, 0, 0, 50, false, 100,
                100, 50},
        HitCase{"innerShieldPerk", 100, kNei, AttackDistance::Short, 0, 0, 0, 0, 50, true, 50, 50,
                0},
        HitCase{"altInnerAbsorbed", 100, DamageFlags::NeiGongAlt, AttackDistance::Short, 0, 0, 0, 0,
                50, false, 50, 50, 0},
        HitCase{"shieldTakesAll", 60, kWai, AttackDistance::Short, 50, 0, 0, 0, 50, false, 0, 0,
                20},
        HitCase{"shieldThenHp", 100, kWai, AttackDistance::Short, 0, 0, 0, 0, 30, false, 70, 70, 0},
        HitCase{"ignoreShield", 100, kWai | DamageFlags::IgnoreShield, AttackDistance::Short, 0, 0,
                0, 0, 50, false, 100, 100, 50},
        HitCase{"probeDealsNothing", 100, kWai | DamageFlags::Probe, AttackDistance::Short, 0, 0, 0,
                0, 0, false, 2, 0, 0},
        HitCase{"probeWithoutAttackerKind", 100, kWai | DamageFlags::Probe, AttackDistance::None, 0,
                0, 0, 0, 0, false, 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FightTest, ShieldThatTakesTheWholeHitShowsDefAndNoFlash) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1);
    target.attributes->defBase = 50;
    target.hudun = 50;
    // 60 is halved to 30 by defence and the shield of 50 takes it whole. Since no hit points are
    // lost there is no flash, and the text shows the 30 absorbed.
    EXPECT_EQ(target.DealDamage(&attacker, 60, kWai, AttackDistance::Short, nullptr, nullptr), 0);
    EXPECT_FALSE(target.flashing);
    const auto shown = Texts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, FloatingTextType::Def);
    EXPECT_EQ(shown[0].number, 30);
}

TEST_F(FightTest, DamageFactorsOfBothSidesApplyInTurn) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1, 1000);
    target.shjm = 0.2f;         // 100 -> 80
    attacker.zengShang = 1.5f;  // -> 120
    target.mianShang = 0.5f;    // -> 60
    EXPECT_EQ(target.DealDamage(&attacker, 100, kWai, AttackDistance::Short, nullptr, nullptr), 60);
    // Without an attacker the body kind decides instead: rock takes 30 %.
    target.attributes->bodyKind = UnitCategory::Rock;
    // The target's own factors still count, but the attacker's 1.5 drops out: 100 x 0.8 x 0.5 =
    // 40, and 30 % of that is 12.
    EXPECT_EQ(target.DealDamage(nullptr, 100, kWai, AttackDistance::None, nullptr, nullptr), 12);
}

TEST_F(FightTest, HeroHitsHarderAsItsLifeRunsOut) {
    Unit& hero = Fighter(0, 100, "hero");
    Unit& target = Fighter(1, 1000);
    MakeHero(hero);
    hero.attributes->hp = 50;
    // Low life alone changes nothing; this hit sets the baseline before the perk is switched on.
    EXPECT_EQ(target.DealDamage(&hero, 100, kWai, AttackDistance::Far, nullptr, nullptr), 100);
    // With half the hero's life gone the perk adds half to the blow, 100 to 150.
    PerkSystem::GetInstance().combatMask = 1;
    EXPECT_EQ(target.DealDamage(&hero, 100, kWai, AttackDistance::Far, nullptr, nullptr), 150);
    // Only the hero's blows grow.
    Unit& ally = Fighter(0, 100, "ally");
    // The ally has lost a larger share of its life than the hero, so if the perk reached it the
    // hit would clearly exceed 100.
    ally.attributes->hp = 10;
    EXPECT_EQ(target.DealDamage(&ally, 100, kWai, AttackDistance::Far, nullptr, nullptr), 100);
}

TEST_F(FightTest, VulnerableTargetTakesMoreFromSomebody) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1, 1000);
    target.bufferHandle->ApplySlot0Effect(4, true);
    // The factor is read from the buff instead of being written here, so the test survives a
    // change of the buff's strength. The check that it is above 0 matters, because with 0 both
    // hits would deal 100 and prove nothing.
    const float extra = target.bufferHandle->GetSlot0DamageFactor();
    ASSERT_GT(extra, 0);
    // The expected value uses float arithmetic and then the engine's own conversion to int, so
    // that a fraction is cut the same way on both sides.
    EXPECT_EQ(target.DealDamage(&attacker, 100, kWai, AttackDistance::Far, nullptr, nullptr),
              eng::ToInt((extra + 1.0f) * 100.0f));
    EXPECT_EQ(target.DealDamage(nullptr, 100, kWai, AttackDistance::Far, nullptr, nullptr), 100)
        << "a hit from nobody ignores it";
}

// With a certain critical roll, distances that have the roll deal 100 x 1.5 = 150. Rebound and
// None stay at 100 even then, and None also shows its number as bleeding.
TEST_F(FightTest, CriticalRollOnlyForDistancesThatHaveIt) {
    struct Case {
        AttackDistance distance;
        int dealt;
        FloatingTextType shown;
    };
    const Case cases[] = {
        {AttackDistance::Short, 150, FloatingTextType::CriticalHit},
        {AttackDistance::Far, 150, FloatingTextType::CriticalHit},
        {AttackDistance::Continue, 150, FloatingTextType::CriticalHit},
        {AttackDistance::ContinueDao, 150, FloatingTextType::CriticalHit},
        {AttackDistance::Rebound, 100, FloatingTextType::Hit},
        {AttackDistance::None, 100, FloatingTextType::Bleeding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.distance));
        Unit& attacker = Fighter(0);
        Unit& target = Fighter(1, 1000);
        attacker.attributes->crtBase = 100;  // every roll is critical; critical damage +50 %
        // Texts of the previous row would otherwise be counted in the check for exactly one.
        ClearTexts();
        EXPECT_EQ(target.DealDamage(&attacker, 100, kWai, c.distance, nullptr, nullptr), c.dealt);
        const auto shown = Texts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].type, c.shown);
        EXPECT_EQ(shown[0].number, c.dealt);
    }
}

TEST_F(FightTest, CriticalInnerHitShowsItsOwnKind) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1, 1000);
    attacker.attributes->crtBase = 100;
    target.DealDamage(&attacker, 100, kNei, AttackDistance::Short, nullptr, nullptr);
    ASSERT_EQ(Texts().size(), 1u);
    // The inner kind changes only which text is shown for the critical hit, so it has its own type
    // here.
    EXPECT_EQ(Texts()[0].type, FloatingTextType::CriticalHitBk);
}

TEST_F(FightTest, DodgedHitMissesAndTheNextRollClearsTheMiss) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1);
    target.attributes->evaBase = 50;
    // The order of the values matters: the critical roll is drawn first and the dodge roll second.
    eng::Random::Script({99, 10});  // no critical hit; the dodge roll 10 is below 50
    EXPECT_EQ(target.DealDamage(&attacker, 40, kWai, AttackDistance::Short, nullptr, nullptr), 0);
    EXPECT_EQ(target.attributes->GetHp(), 100);
    // The miss mark is kept on the attacker, not on the unit that dodged.
    EXPECT_TRUE(attacker.isMissTg);
    auto shown = Texts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, FloatingTextType::Miss);
    // The expected text goes through the same translation table, so the check does not depend on
    // the language in use.
    EXPECT_EQ(shown[0].text, TextTable::Translate("落空"));

    ClearTexts();
    eng::Random::Script({99, 90});  // the dodge roll 90 lets the hit through
    EXPECT_EQ(target.DealDamage(&attacker, 40, kWai, AttackDistance::Short, nullptr, nullptr), 40);
    // The mark does not clear itself with time; here the next hit that lands resets it.
    EXPECT_FALSE(attacker.isMissTg);
    shown = Texts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, FloatingTextType::Hit);
    EXPECT_EQ(shown[0].number, 40);
}

TEST_F(FightTest, OnlyShortAndFarHitsFromSomebodyCanBeDodged) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1, 1000);
    target.attributes->evaBase = 75;
    // Each case scripts a dodge roll of 0, which would dodge were it rolled.
    for (AttackDistance d : {AttackDistance::Continue, AttackDistance::ContinueDao}) {
        // 99 is spent on the critical roll, which leaves the 0 for a dodge roll if one is made.
        eng::Random::Script({99, 0});
        EXPECT_EQ(target.DealDamage(&attacker, 10, kWai, d, nullptr, nullptr), 10);
    }
    // Without an attacker only one value is queued, so the 0 would be the first draw, and a dodge
    // roll that took it would turn the 10 into 0.
    eng::Random::Script({0});
    EXPECT_EQ(target.DealDamage(nullptr, 10, kWai, AttackDistance::Short, nullptr, nullptr), 10);
    eng::Random::Script({99, 0});
    EXPECT_EQ(target.DealDamage(&attacker, 10, kWai | DamageFlags::NoDodge, AttackDistance::Far,
                                nullptr, nullptr),
              10);
    // The counter-check: the same values with a plain far hit do dodge. It proves that the script
    // would have caused a miss in the cases above.
    eng::Random::Script({99, 0});
    EXPECT_EQ(target.DealDamage(&attacker, 10, kWai, AttackDistance::Far, nullptr, nullptr), 0);
    eng::Random::ClearScript();
}

TEST_F(FightTest, NoEffectTraitNeverDodges) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1);
    target.attributes->evaBase = 75;
    auto trait = std::make_shared<NoEffectTrait>();
    trait->Bind(target);
    // Twenty hits of 2 take 40 of the 100 hit points, which gives the 60 checked after the loop.
    for (int i = 0; i < 20; ++i) {
        eng::Random::Script({99, 0});  // a dodge roll of 0 would dodge, were it rolled
        EXPECT_EQ(target.DealDamage(&attacker, 2, kWai, AttackDistance::Short, nullptr, nullptr),
                  2);
    }
    EXPECT_EQ(target.attributes->GetHp(), 60);
    EXPECT_FALSE(attacker.isMissTg);
    eng::Random::ClearScript();
}

TEST_F(FightTest, HooksRunInOrderAndChainTheirAmounts) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1, 1000);
    // Hooks on one unit run in the order in which the spies are added, so the order of these four
    // lines is part of the test.
    auto a1 = Spy(attacker, "a1");
    auto a2 = Spy(attacker, "a2");
    auto t1 = Spy(target, "t1");
    auto t2 = Spy(target, "t2");
    // Each hook passes its changed amount on: the attacker's side turns 100 into 110 and then 115,
    // and t1 takes 15 off, so t2 sees 100 again.
    a1->onAttackAdd = 10;
    a2->onAttackAdd = 5;
    t1->onHitAdd = -15;
    t2->onHpChangeAdd = -4;  // 100 -> hit points change by -104
    a1->onDealtAdd = 1;
    t2->onTakenAdd = 2;

    const int result =
        target.DealDamage(&attacker, 100, kWai, AttackDistance::Short, nullptr, nullptr);

    // The hit point hooks work on a negative amount of their own. t2 makes it -104, yet the hooks
    // after the hit start again from 100, become 101 through a1 and end at 103 through t2.
    const Log expected = {"a1.OnAttack(100)",      "a2.OnAttack(110)",      "t1.OnHit(115)",
                          "t2.OnHit(100)",         "t1.OnHpChange(-100)",   "t2.OnHpChange(-100)",
                          "a1.OnDamageDealt(100)", "a2.OnDamageDealt(101)", "t1.OnDamageTaken(101)",
                          "t2.OnDamageTaken(101)"};
    EXPECT_EQ(log, expected);
    // The returned amount and the lost hit points differ on purpose in this set-up: 103 comes from
    // the last hooks, 104 from the hit point hooks.
    EXPECT_EQ(result, 103);
    EXPECT_EQ(target.attributes->GetHp(), 1000 - 104);
}

TEST_F(FightTest, TargetHooksOfTheHitsOwnCategoryAreSkipped) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1, 1000);
    auto attackerSame = Spy(attacker, "aSF");
    // The attacker's passive has the same category as the hit, to show that the mark silences the
    // target's side and not the striker's.
    attackerSame->category = SkillCategory::SF;
    auto targetSame = Spy(target, "tSF");
    targetSame->category = SkillCategory::SF;
    auto targetOther = Spy(target, "tNG");
    targetOther->category = SkillCategory::NG;

    // PassiveCat1 marks the hit as belonging to category SF. The target's SF spy is left out at
    // every stage, while its NG spy receives OnHit, OnHpChange and OnDamageTaken.
    target.DealDamage(&attacker, 50, kWai | DamageFlags::PassiveCat1, AttackDistance::Short,
                      nullptr, nullptr);

    const Log expected = {"aSF.OnAttack(50)", "tNG.OnHit(50)", "tNG.OnHpChange(-50)",
                          "aSF.OnDamageDealt(50)", "tNG.OnDamageTaken(50)"};
    EXPECT_EQ(log, expected);
}

TEST_F(FightTest, BothCategoryMarksSkipTheTargetsHitHooksEntirely) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1, 1000);
    Spy(target, "t");
    target.DealDamage(&attacker, 50, kWai | DamageFlags::PassiveCat1 | DamageFlags::PassiveCat2,
                      AttackDistance::Short, nullptr, nullptr);
    // Only OnHit is dropped when both marks are set; the hooks for the hit point change and for
    // damage taken still run.
    const Log expected = {"t.OnHpChange(-50)", "t.OnDamageTaken(50)"};
    EXPECT_EQ(log, expected);
}

TEST_F(FightTest, ProbeRunsTheCriticalRollAndTheTargetsHooksThenStops) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1);
    attacker.attributes->crtBase = 100;
    auto spy = Spy(target, "t");
    EXPECT_EQ(target.DealDamage(&attacker, 40, kWai | DamageFlags::Probe, AttackDistance::Short,
                                nullptr, nullptr),
              2);
    // The hook sees 60 = 40 x 1.5, so the critical roll has been applied before the target's
    // hooks. No later hook appears in the log, because the probe stops there.
    const Log expected = {"t.OnHit(60)"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(spy->lastFlags & DamageFlags::Crit);
    EXPECT_EQ(target.attributes->GetHp(), 100);
    EXPECT_TRUE(Texts().empty());
    // A probe is not free of side effects: it still records the attacker as the killer.
    EXPECT_EQ(target.killer.get(), &attacker);
}

TEST_F(FightTest, LifeDrainHealsTheStrikerBeforeItsAfterHitHook) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1);
    // The striker must be wounded first, because a heal at full life would be cut by the maximum
    // and could not be seen.
    attacker.attributes->AddHp(-50);
    attacker.drainTime = 3;
    auto spy = Spy(attacker, "a");
    // The odd amount shows the rounding: half of 41 is 20.5 and 20 is healed, from 50 to 70.
    EXPECT_EQ(target.DealDamage(&attacker, 41, kWai, AttackDistance::Short, nullptr, nullptr), 41);
    const Log expected = {"a.OnAttack(41)", "a.OnHpChange(20)", "a.OnDamageDealt(41)"};
    EXPECT_EQ(log, expected);
    // The spy noted the owner's life inside its own hook. 70 there proves that the heal came
    // before OnDamageDealt, not just before the end of the hit.
    EXPECT_EQ(spy->ownerHpAtDealt, 70);
    // Without the drain window there is no heal.
    log.clear();
    attacker.drainTime = 0;
    // With the drain still active these 10 points would heal 5 and leave the striker at 75.
    target.DealDamage(&attacker, 10, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_EQ(attacker.attributes->GetHp(), 70);
}

TEST_F(FightTest, HitRecordsItsAttackerAndWakesTheBrain) {
    Unit& attacker = Fighter(0);
    Unit& target = Fighter(1);
    target.DealDamage(&attacker, 5, kWai, AttackDistance::Far, nullptr, nullptr);
    EXPECT_EQ(target.targetTmp.get(), &attacker);
    EXPECT_EQ(target.killer.get(), &attacker);
    EXPECT_EQ(target.humanAI->target.get(), &attacker);
    // A bleed keeps the earlier killer.
    Unit& other = Fighter(0, 100, "other");
    // A hit at distance None replaces targetTmp but not killer, so the two fields can name
    // different units after a bleed.
    target.DealDamage(&other, 5, kWai, AttackDistance::None, nullptr, nullptr);
    EXPECT_EQ(target.killer.get(), &attacker);
    EXPECT_EQ(target.targetTmp.get(), &other);
}

TEST_F(FightTest, NoThrownObjectNoReaction) {
    Unit& target = Fighter(1);
    auto deflect = Spy(target, "deflect");
    // The passive is ready to answer 1, so the false result comes from the null object and not
    // from a lack of passives.
    deflect->throwAnswer = 1;
    EXPECT_FALSE(target.SumPassiveThrowReactions(nullptr));
}

// --- Knock-back ---------------------------------------------------------------------------

struct PushCase {
    const char* name;
    int weight;
    bool boss;
    // The expected impulse on each axis; the sideways part changes sign with the side the blow
    // comes from.
    float strength;
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.name;
}

class KnockBackTest : public FightTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(KnockBackTest, HeroBlowsPushAwayByWeight) {
    const PushCase& c = GetParam();
    Unit& hero = Fighter(0, 100, "hero");
    Unit& target = Fighter(1, 1000, "target");
    MakeHero(hero);
    hero.transform().SetPosition({-2, 0, 0});
    target.attributes->weight = c.weight;
    // The category is set on the record directly, after the fighter has been built with its other
    // values.
    if (c.boss) target.attributes->category = UnitCategory::Boss;
    target.DealDamage(&hero, 10, kWai, AttackDistance::Short, nullptr, nullptr);
    // An impulse changes velocity by impulse divided by mass, so multiplying by the mass gives
    // back the strength whatever the body weighs.
    const eng::Vec2 push = target.rb->velocity() * target.rb->mass();
    EXPECT_NEAR(push.x, c.strength, 1e-4);
    EXPECT_NEAR(push.y, c.strength, 1e-4);

    // From the other side the push goes the other way.
    target.rb->SetVelocity({0, 0});
    hero.transform().SetPosition({2, 0, 0});
    target.DealDamage(&hero, 10, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_NEAR(target.rb->velocity().x * target.rb->mass(), -c.strength, 1e-4);
}

// Heavier targets move less: weights 1, 50 and 150 give 19, 10 and 5. A boss gets half with the
// fraction dropped, so 10 becomes 5 and 19 becomes 9.
INSTANTIATE_TEST_SUITE_P(Weights, KnockBackTest,
                         ::testing::Values(PushCase{"light", 1, false, 19},
                                           PushCase{"medium", 50, false, 10},
                                           PushCase{"heavy", 150, false, 5},
                                           PushCase{"boss", 50, true, 5},
                                           PushCase{"lightBoss", 1, true, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FightTest, KnockBackOnlyForTheHerosLandedShortBlowsOnGroundUnits) {
    Unit& hero = Fighter(0, 100, "hero");
    Unit& other = Fighter(0, 100, "ally");
    Unit& target = Fighter(1, 1000, "target");
    MakeHero(hero);
    hero.transform().SetPosition({-2, 0, 0});
    // Velocity is never reset in this test. Each check therefore relies on the blows before it
    // having pushed nothing, and a failure early on also makes the later checks fail.
    auto pushed = [&target] {
        return target.rb->velocity().x != 0 || target.rb->velocity().y != 0;
    };

    target.DealDamage(&other, 10, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_FALSE(pushed()) << "not the hero";
    target.DealDamage(&hero, 10, kWai, AttackDistance::Far, nullptr, nullptr);
    EXPECT_FALSE(pushed()) << "not a close blow";
    target.isFly = true;
    target.DealDamage(&hero, 10, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_FALSE(pushed()) << "flyers stay";
    // Cleared again so that the dodge is the only reason left for the last blow not to push.
    target.isFly = false;
    target.attributes->evaBase = 75;
    // 99 goes to the critical roll and 0 to the dodge roll, which is below the rate of 75.
    eng::Random::Script({99, 0});
    target.DealDamage(&hero, 10, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_FALSE(pushed()) << "a dodged blow";
    eng::Random::ClearScript();
}

TEST_F(FightTest, KnockBackFromStraightAbovePushesRight) {
    Unit& hero = Fighter(0, 100, "hero");
    Unit& target = Fighter(1, 1000, "target");
    MakeHero(hero);
    // Attacker and target share the same x, so their positions give no sideways direction. The
    // push must still have one, and it falls to the right.
    hero.transform().SetPosition({0, 3, 0});
    target.DealDamage(&hero, 10, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_GT(target.rb->velocity().x, 0);
}

TEST_F(FightTest, HitsFromNobodyReachTheTargetsHitHook) {
    Unit& target = Fighter(1, 100, "target");
    auto spy = Spy(target, "t");
    spy->onHitAdd = -15;  // a trait that softens falls
    // A null attacker skips the striker's hooks, yet the target's hook still sees the 40 and takes
    // off 15, so 25 of the 100 hit points are lost.
    target.DealDamage(nullptr, 40, kWai, AttackDistance::Short, nullptr, nullptr);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "t.OnHit(40)");
    EXPECT_EQ(target.attributes->GetHp(), 75);
}

TEST_F(FightTest, AFlashAskedOfAnInactiveUnitDoesNotBlockLaterFlashes) {
    Unit& u = Fighter(1, 100, "u");
    u.object().SetActive(false);
    // The request must leave flashing false. If the mark were set while the flash could not run on
    // an inactive object, nothing would clear it, and the second request after reactivation would
    // be taken for a flash already in progress.
    u.StartHitFlash();
    EXPECT_FALSE(u.flashing);
    u.object().SetActive(true);
    u.StartHitFlash();
    EXPECT_TRUE(u.flashing);
}

}  // namespace
