/*
 * Checks who holds a perk: the answer is yes only for the current battle's own unit, and only if
 * all the asked bits are in the mask. The two static queries take either the unit or its
 * attributes record and must agree. Both depend on the running battle, so a test calls StartBattle
 * before it expects a yes. The masks themselves live in the PerkSystem instance until it is reset.
 */
#include "skills/perks/perk_system.hpp"

#include <gtest/gtest.h>

#include "core_fixture.hpp"

namespace {

class PerkSystemTest : public core_testing::CoreTest {};

TEST_F(PerkSystemTest, NoBattleMeansNoPerk) {
    Unit& hero = MakeUnit(0, "hero");
    PerkSystem& perks = PerkSystem::GetInstance();
    perks.growthMask = 31;
    // Bit 1 is in 31, so only the missing battle can make this false.
    EXPECT_FALSE(PerkSystem::IsBattleUnitWithFlags(&hero, perks.growthMask, 1));
    EXPECT_FALSE(
        PerkSystem::IsBattleUnitAttributesWithFlags(hero.attributes.get(), perks.growthMask, 1));
    // A battle without a battle unit answers the same.
    StartBattle(nullptr);
    EXPECT_FALSE(PerkSystem::IsBattleUnitWithFlags(&hero, perks.growthMask, 1));
    EXPECT_FALSE(
        PerkSystem::IsBattleUnitAttributesWithFlags(hero.attributes.get(), perks.growthMask, 1));
    // Unit and battle unit are both null here and no bits are asked for. A bare pointer compare
    // would answer yes, so null has to be refused by itself.
    EXPECT_FALSE(PerkSystem::IsBattleUnitWithFlags(nullptr, perks.growthMask, 0));
}

TEST_F(PerkSystemTest, OnlyTheBattleUnitHoldsPerks) {
    Unit& hero = MakeUnit(0, "hero");
    Unit& ally = MakeUnit(0, "ally");
    Unit& boss = MakeUnit(1, "boss");
    StartBattle(&hero);
    const int mask = 31;
    EXPECT_TRUE(PerkSystem::IsBattleUnitWithFlags(&hero, mask, 16));
    // The ally is made with the same first argument as the hero and is still refused: being the
    // battle unit decides, not that number.
    EXPECT_FALSE(PerkSystem::IsBattleUnitWithFlags(&ally, mask, 16));
    // Zero bits are held by any mask, so this no can come only from the unit.
    EXPECT_FALSE(PerkSystem::IsBattleUnitWithFlags(&boss, mask, 0));
    EXPECT_TRUE(PerkSystem::IsBattleUnitAttributesWithFlags(hero.attributes.get(), mask, 16));
    EXPECT_FALSE(PerkSystem::IsBattleUnitAttributesWithFlags(boss.attributes.get(), mask, 16));
    // A record equal in every number is still not the battle unit's own record.
    UnitAttributes copy;
    copy.SetBaseStats(100, 10, 0, 0, 0, 0, 100);
    EXPECT_FALSE(PerkSystem::IsBattleUnitAttributesWithFlags(&copy, mask, 16));
    EXPECT_FALSE(PerkSystem::IsBattleUnitAttributesWithFlags(nullptr, mask, 0));
}

TEST_F(PerkSystemTest, EveryBitMustBeInTheMask) {
    Unit& hero = MakeUnit(0, "hero");
    StartBattle(&hero);
    struct Case {
        int mask, bits;
        bool holds;
    };
    // 9 is 8 + 1, so it holds 1, 8 and 9. It fails for 11 = 8 + 2 + 1 because the 2 is missing; a
    // partial match is not enough. Likewise 15 has every bit below 16 but not 16.
    for (Case c : {Case{0, 0, true}, Case{9, 0, true}, Case{9, 1, true}, Case{9, 8, true},
                   Case{9, 2, false}, Case{9, 9, true}, Case{9, 11, false}, Case{0, 1, false},
                   Case{16, 16, true}, Case{15, 16, false}}) {
        SCOPED_TRACE(std::to_string(c.mask) + " / " + std::to_string(c.bits));
        EXPECT_EQ(PerkSystem::IsBattleUnitWithFlags(&hero, c.mask, c.bits), c.holds);
        EXPECT_EQ(
            PerkSystem::IsBattleUnitAttributesWithFlags(hero.attributes.get(), c.mask, c.bits),
            c.holds);
    }
}

TEST_F(PerkSystemTest, TheBattleEndingEndsThePerks) {
    Unit& hero = MakeUnit(0, "hero");
    BattleController& battle = StartBattle(&hero);
    EXPECT_EQ(BattleController::instance, &battle);
    EXPECT_TRUE(PerkSystem::IsBattleUnitWithFlags(&hero, 1, 1));
    scene.Destroy(&battle.object());
    Frames(1);
    EXPECT_EQ(BattleController::instance, nullptr);
    EXPECT_FALSE(PerkSystem::IsBattleUnitWithFlags(&hero, 1, 1));
}

TEST_F(PerkSystemTest, ResetStartsARunWithEveryMaskClear) {
    PerkSystem& first = PerkSystem::GetInstance();
    EXPECT_EQ(&PerkSystem::GetInstance(), &first);  // one instance until reset
    first.combatMask = 4;
    first.growthMask = 9;
    first.speedMask = 1;
    first.killMask = 2;
    PerkSystem::ResetInstance();
    // Fetched anew because the reset ends the use of the earlier reference.
    const PerkSystem& fresh = PerkSystem::GetInstance();
    for (int mask :
         {fresh.throwPKMask, fresh.innerPowerCMask, fresh.innerPowerMask, fresh.flyingKnifeMask,
          fresh.innerPowerBMask, fresh.attackPerkMask, fresh.maxHpMask, fresh.speedMask,
          fresh.throwBJFJMask, fresh.throwFHLMask, fresh.moveSpeedMask, fresh.spareMask,
          fresh.combatMask, fresh.recoveryMask, fresh.growthMask, fresh.worldMask, fresh.killMask})
        EXPECT_EQ(mask, 0);
}

}  // namespace
