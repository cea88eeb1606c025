/*
 * Checks how a unit's attribute record turns bases, bonuses and equipment into the readings the
 * game uses, and how its hit points react to changes. A table of small lambdas, run one by one on
 * new records, covers the formulas and clamps. The tests after it deal mostly with readings that
 * depend on shared state: the game mode in PlayerData, the running battle, the perk masks and the
 * scripted random values. That state has to be in place before the call under test, because
 * scaling reads it at that moment and stores the result in the base fields.
 */
#include "core/unit_attributes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_fixture.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"

namespace {

struct AttributeCase {
    std::string what;
    // The record comes in by reference, so a lambda can write raw fields first and then return
    // either a getter's reading or a stored field.
    std::function<int(UnitAttributes&)> run;  // prepares the record and returns the reading
    int expected;
};

class UnitAttributesTest : public core_testing::CoreTest {};

TEST_F(UnitAttributesTest, DerivedValuesAndChangesFollowTheRecordRules) {
    const std::vector<AttributeCase> cases = {
        {"fresh max hp", [](UnitAttributes& a) { return a.GetMaxHp(); }, 100},
        {"fresh crit rate", [](UnitAttributes& a) { return a.GetCritRate(); }, 10},
        {"fresh crit damage", [](UnitAttributes& a) { return a.GetCritDamage(); }, 50},
        {"fresh move speed", [](UnitAttributes& a) { return a.GetMoveSpeed(); }, 100},
        {"fresh dodge", [](UnitAttributes& a) { return a.GetDodgeRate(); }, 0},
        {"fresh attack speed", [](UnitAttributes& a) { return a.GetAttackSpeed(); }, 0},
        {"fresh size level", [](UnitAttributes& a) { return a.weight; }, 1},
        {"fresh stability", [](UnitAttributes& a) { return a.stability; }, 1},
        {"dodge 90 is capped at 75",
         [](UnitAttributes& a) {
             // 40 + 30 + 20 = 90, so base, bonus and equipment are added before the cap of 75
             // applies.
             a.evaBase = 40;
             a.evaBonus = 30;
             a.equipment.eva = 20;
             return a.GetDodgeRate();
         },
         75},
        {"negative dodge reads 0",
         [](UnitAttributes& a) {
             a.AddDodgeBonus(-15);
             return a.GetDodgeRate();
         },
         0},
        {"per-cent and flat max hp: trunc(1.1 x 300) + 40",
         [](UnitAttributes& a) {
             // The flat part is added after the percentage: 300 x 1.1 = 330, then + 40 = 370.
             // Scaling the flat part too would give 374.
             a.maxHpBase = 300;
             a.equipment.maxHp = 10;
             a.equipment.maxHpD = 40;
             return a.GetMaxHp();
         },
         370},
        {"per-cent and flat attack",
         [](UnitAttributes& a) {
             // The percentage covers base and bonus together: (33 + 7) x 1.25 = 50, then + 3 flat
             // = 53.
             a.atkBase = 33;
             a.atkBonus = 7;
             a.equipment.atk = 25;
             a.equipment.atkD = 3;
             return a.GetAttack();
         },
         53},
        {"a flat loss cannot take attack below 0",
         [](UnitAttributes& a) {
             a.atkBase = 5;
             a.equipment.atkD = -20;
             return a.GetAttack();
         },
         0},
        {"max hp has no lower bound",
         [](UnitAttributes& a) {
             // 10 - 30 = -20 is returned as it is, so code that divides by the maximum has to
             // handle zero and negative values itself.
             a.maxHpBase = 10;
             a.equipment.maxHpD = -30;
             return a.GetMaxHp();
         },
         -20},
        {"shield capacity is base plus equipment",
         [](UnitAttributes& a) {
             a.AddShieldBase(200);
             a.equipment.hdd = 35;
             return a.GetMaxShield();
         },
         235},
        {"penetration never below 0",
         [](UnitAttributes& a) {
             a.equipment.wc = -4;
             return a.GetExternalPenetration();
         },
         0},
        {"attack bonus -1000 on base 40 stops at -40",
         [](UnitAttributes& a) {
             // The Add call returns the bonus as stored after the clamp. It stops at minus the
             // base, so base plus bonus ends at 0 and a later gain counts at once instead of first
             // paying off a hidden debt of 960.
             a.atkBase = 40;
             return a.AddAttackBonus(-1000);
         },
         -40},
        {"... and attack reads 0",
         [](UnitAttributes& a) {
             a.atkBase = 40;
             a.AddAttackBonus(-1000);
             return a.GetAttack();
         },
         0},
        {"external defence bonus clamps",
         [](UnitAttributes& a) {
             a.defBase = 12;
             return a.AddExternalDefenceBonus(-50);
         },
         -12},
        {"inner defence bonus clamps",
         [](UnitAttributes& a) {
             // The exact boundary: -9 on a base of 9 brings the sum to 0 and needs no correction.
             a.defFBase = 9;
             return a.AddInnerDefenceBonus(-9);
         },
         -9},
        {"attack speed bonus clamps",
         [](UnitAttributes& a) {
             // One point past the boundary: -31 on a base of 30 is cut to -30.
             a.spdBase = 30;
             return a.AddAttackSpeedBonus(-31);
         },
         -30},
        {"inner power bonus clamps",
         [](UnitAttributes& a) {
             a.nlBase = 20;
             return a.AddInnerPowerBonus(-25);
         },
         -20},
        {"a bonus that keeps the stat above 0 stays",
         [](UnitAttributes& a) {
             a.atkBase = 40;
             return a.AddAttackBonus(-39);
         },
         -39},
        {"adding 0 re-applies the clamp",
         [](UnitAttributes& a) {
             // Writing the field directly bypasses the clamp. Adding 0 must still pull -70 up to
             // -40, which shows that the clamp looks at the resulting bonus and not at the amount
             // added.
             a.atkBase = 40;
             a.atkBonus = -70;
             return a.AddAttackBonus(0);
         },
         -40},
        {"move speed bonus is not clamped",
         [](UnitAttributes& a) {
             a.AddMoveSpeedBonus(-150);
             return a.moveSpdBonus;
         },
         -150},
        {"AddHp -50 at 30 leaves 0",
         [](UnitAttributes& a) {
             a.hp = 30;
             return a.AddHp(-50);
         },
         0},
        {"AddHp +500 at a maximum of 300 leaves 300",
         [](UnitAttributes& a) {
             // SetBaseStats also fills the hit points, so hp has to be lowered after it. Then 120
             // + 500 = 620 is cut to 300.
             a.SetBaseStats(300, 0, 0, 0, 0, 0, 100);
             a.hp = 120;
             return a.AddHp(500);
         },
         300},
        {"the lowest damage number does not wrap",
         [](UnitAttributes& a) {
             // The lowest int has no positive counterpart, so negating it to get a damage amount
             // would overflow. The result must simply be 0.
             a.hp = 50;
             return a.AddHp(eng::kIntMin);
         },
         0},
        {"AddMaxHp raises bonus and current hp",
         [](UnitAttributes& a) {
             // The maximum grows from 100 to 125 as well, so 60 + 25 = 85 is not cut.
             a.hp = 60;
             a.AddMaxHp(25);
             return a.hp;
         },
         85},
        {"hit points above a fallen maximum are lowered when read",
         [](UnitAttributes& a) {
             // Lowering equipment does not touch hp; the getter applies the new maximum of 100 -
             // 40 = 60.
             a.hp = 100;
             a.equipment.maxHpD = -40;
             return a.GetHp();
         },
         60},
        {"HealByFraction 0.25 of 100 from 10",
         [](UnitAttributes& a) {
             a.hp = 10;
             return a.HealByFraction(0.25f);
         },
         35},
        {"battle reset (not full) at 5 of 300 heals a tenth",
         [](UnitAttributes& a) {
             // A tenth of 300 is added to what is left, 5 + 30 = 35; the unit is not merely raised
             // to 30.
             a.SetBaseStats(300, 0, 0, 0, 0, 0, 100);
             a.hp = 5;
             a.ResetForBattle(false);
             return a.hp;
         },
         35},
        {"battle reset (not full) at 40 of 300 changes nothing",
         [](UnitAttributes& a) {
             a.SetBaseStats(300, 0, 0, 0, 0, 0, 100);
             a.hp = 40;
             a.ResetForBattle(false);
             return a.hp;
         },
         40},
        {"full battle reset restores every hit point",
         [](UnitAttributes& a) {
             a.SetBaseStats(300, 0, 0, 0, 0, 0, 100);
             a.hp = 1;
             a.ResetForBattle(true);
             return a.hp;
         },
         300},
        {"battle reset clears the fight bonuses but keeps max hp, inner defence and pace",
         [](UnitAttributes& a) {
             // Eight bonuses get 3 each and would add 24 if they survived. The three kept ones are
             // 100, 10 and 1000, so each has its own digit in the expected 1110 and a wrong sum
             // shows which one was lost.
             a.atkBonus = a.defBonus = a.spdBonus = a.regenBonus = a.nlBonus = 3;
             a.evaBonus = a.crtBonus = a.crtSBonus = 3;
             a.maxHpBonus = 100;
             a.defFBonus = 10;
             a.moveSpdBonus = 1000;
             a.ResetForBattle(true);
             return a.atkBonus + a.defBonus + a.spdBonus + a.regenBonus + a.nlBonus + a.evaBonus +
                    a.crtBonus + a.crtSBonus + a.maxHpBonus + a.defFBonus + a.moveSpdBonus;
         },
         1110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each row keeps one row's writes out of the next.
        UnitAttributes record;
        EXPECT_EQ(c.run(record), c.expected);
    }
}

TEST_F(UnitAttributesTest, HitPointRatioOfAnEmptyMaximumIsZero) {
    UnitAttributes record;
    record.hp = 50;
    EXPECT_FLOAT_EQ(record.GetHpRatio(), 0.5f);
    // A maximum of 0 must give 0 instead of a division by zero, and the -10 below must not give a
    // negative ratio.
    record.maxHpBase = 0;
    EXPECT_EQ(record.GetHpRatio(), 0.0f);
    record.equipment.maxHpD = -10;
    EXPECT_EQ(record.GetHpRatio(), 0.0f);
}

struct ModeCase {
    int mode;
    float battleSeconds;  // < 0: no battle running
    int maxHp, atk, def, defF, spd, nl, moveSpd;
};

// With no battle time, modes 0, 1 and 2 scale hit points by 0.7, 1.2 and 1.7 and the other
// fighting stats by 1, 1.5 and 2, with fractions dropped: 15 x 1.5 = 22.5 becomes 22. In mode 3 at
// 300 s the factors are 2.2 and 2.5, so 200 becomes 440 and 15 becomes 37, while attack speed
// stays at 2 x 40 = 80.
TEST_F(UnitAttributesTest, GameModeScalesABossRecord) {
    const std::vector<ModeCase> cases = {
        {0, -1, 140, 15, 20, 5, 40, 10, 100},
        {1, -1, 240, 22, 30, 7, 60, 15, 100},
        {2, -1, 340, 30, 40, 10, 80, 20, 100},
        // Past the third mode the battle's running time adds on (300 s adds half), except to
        // the attack speed.
        {3, 300, 440, 37, 50, 12, 80, 25, 100},
        {3, -1, 340, 30, 40, 10, 80, 20, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.battleSeconds));
        PlayerData::GetInstance()->gameMode = c.mode;
        BattleController* battle = nullptr;
        if (c.battleSeconds >= 0) {
            battle = &StartBattle(nullptr);
            // The running time must be set before the scaling call, which reads it once and stores
            // the results.
            battle->bianQing = c.battleSeconds;
        }
        UnitAttributes boss;
        boss.category = UnitCategory::Boss;
        boss.SetScaledBaseStats(200, 15, 20, 5, 40, 10, 100);
        EXPECT_EQ(boss.maxHpBase, c.maxHp);
        // Scaling also fills the hit points up to the new maximum.
        EXPECT_EQ(boss.hp, c.maxHp);
        EXPECT_EQ(boss.atkBase, c.atk);
        EXPECT_EQ(boss.defBase, c.def);
        EXPECT_EQ(boss.defFBase, c.defF);
        EXPECT_EQ(boss.spdBase, c.spd);
        EXPECT_EQ(boss.nlBase, c.nl);
        EXPECT_EQ(boss.moveSpdBase, c.moveSpd);
        // The last row expects mode 3 without a battle, so the controller of the row before it
        // must be gone by then.
        if (battle) scene.Destroy(&battle->object());
        Frames(1);
    }
}

// The assertion first proves the premise: 0.7f lies slightly below 0.7, so the double product is
// about 69.999999, while rounding to float lands on 70.
TEST_F(UnitAttributesTest, ScalingStaysInSinglePrecision) {
    // 0.7 × 100 in single precision is 70; taken through double it would truncate to 69.
    ASSERT_EQ(eng::ToInt(static_cast<double>(0.7f) * 100.0), 69);
    PlayerData::GetInstance()->gameMode = 0;
    UnitAttributes guard;
    guard.category = UnitCategory::Guard;
    guard.SetScaledBaseStats(100, 0, 0, 0, 0, 0, 100);
    EXPECT_EQ(guard.maxHpBase, 70);
    EXPECT_EQ(guard.GetHp(), 70);
}

TEST_F(UnitAttributesTest, OrdinaryUnitsGetARandomPaceOthersKeepTheirs) {
    PlayerData::GetInstance()->gameMode = 0;
    UnitAttributes normal, boss;
    boss.category = UnitCategory::Boss;
    eng::Random::Script({0.7, 1.2});
    normal.SetScaledBaseStats(50, 10, 5, 5, 10, 10, 100);
    EXPECT_EQ(normal.moveSpdBase, 70);
    // The second call starts from the argument 100 again, giving 120; building on the stored 70
    // would give 84.
    normal.SetScaledBaseStats(50, 10, 5, 5, 10, 10, 100);
    EXPECT_EQ(normal.moveSpdBase, 120);
    // A boss that took this value would end at 70. Its 100 shows that no pace is drawn, so the
    // value stays queued until ClearScript drops it.
    eng::Random::Script({0.7});
    boss.SetScaledBaseStats(50, 10, 5, 5, 10, 10, 100);
    EXPECT_EQ(boss.moveSpdBase, 100);
    eng::Random::ClearScript();
}

TEST_F(UnitAttributesTest, MoveSpeedPerkSpeedsUpOnlyTheBattleUnit) {
    Unit& hero = MakeUnit(0, "hero");
    Unit& other = MakeUnit(1, "other");
    StartBattle(&hero);
    EXPECT_EQ(hero.attributes->GetMoveSpeed(), 100);
    PerkSystem::GetInstance().growthMask = PerkSystem::kBit8;
    EXPECT_EQ(hero.attributes->GetMoveSpeed(), 130);
    EXPECT_EQ(other.attributes->GetMoveSpeed(), 100);
    // Another perk family's bit 8 does nothing for movement.
    PerkSystem::GetInstance().growthMask = PerkSystem::kBit1;
    // The assignment above replaced the whole growth mask, so bit 8 is now set only here.
    PerkSystem::GetInstance().moveSpeedMask = PerkSystem::kBit8;
    EXPECT_EQ(hero.attributes->GetMoveSpeed(), 100);
}

TEST_F(UnitAttributesTest, SetBaseStatsStoresTheBasesUnscaledAndFillsHitPoints) {
    // Mode 2 would double the attack of 20 if SetBaseStats scaled, so the plain readings below
    // prove that it does not.
    PlayerData::GetInstance()->gameMode = 2;
    UnitAttributes player;
    player.SetBaseStats(300, 20, 21, 22, 23, 24, 140);
    EXPECT_EQ(player.GetHp(), 300);
    EXPECT_EQ(player.GetAttack(), 20);
    EXPECT_EQ(player.GetExternalDefence(), 21);
    EXPECT_EQ(player.GetInnerDefence(), 22);
    EXPECT_EQ(player.GetAttackSpeed(), 23);
    EXPECT_EQ(player.GetInnerPower(), 24);
    EXPECT_EQ(player.GetMoveSpeed(), 140);
    player.SetWeapon(UnitWeaponKind::shjm, 3);
    EXPECT_EQ(player.weaponKind, UnitWeaponKind::shjm);
    EXPECT_EQ(player.weaponLevel, 3);
    // Lists are appended, not replaced, and null entries count: 2 + 1 = 3.
    player.AddSkills({nullptr, nullptr});
    player.AddSkills({nullptr});
    EXPECT_EQ(player.skills.size(), 3u);
}

}  // namespace
