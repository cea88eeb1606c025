/*
 * Pins the damage flag bits and the balance numbers to literal values. The flag tests work on
 * plain integers and need no scene. The balance tests run on the CoreTest fixture, because the
 * fall factor depends on a unit, a started battle and the perk mask taken together.
 */
#include "core/balance_config.hpp"

#include <gtest/gtest.h>

#include "core/damage_flags.hpp"
#include "core_fixture.hpp"
#include "engine/core/instantiate.hpp"

namespace {

class BalanceConfigTest : public core_testing::CoreTest {};

// One inner bit is enough, whatever other bits stand beside it: 2 | 8 is inner, 2 | 128 | 1024 is
// not.
TEST(DamageFlagsTest, InnerHitsAreTheTwoInnerBits) {
    struct Case {
        int flags;
        bool inner;
    };
    for (Case c : {Case{0, false}, Case{2, false}, Case{4, true}, Case{8, true}, Case{12, true},
                   Case{2 | 128 | 1024, false}, Case{2 | 8, true}}) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(DamageFlags::IsInnerHit(c.flags), c.inner);
    }
}

// An empty mask holds even for flags of 0, since no bit can be missing. Flags of 2 against the
// mask 2 | 128 fail: one bit out of two is not enough.
TEST(DamageFlagsTest, HasAllFlagsNeedsEveryBitOfTheMask) {
    EXPECT_TRUE(DamageFlags::HasAllFlags(0, 0));
    EXPECT_TRUE(DamageFlags::HasAllFlags(2 | 128, 0));
    EXPECT_TRUE(DamageFlags::HasAllFlags(2 | 128, DamageFlags::Crit));
    EXPECT_TRUE(DamageFlags::HasAllFlags(2 | 4 | 128, DamageFlags::WaiGong | DamageFlags::Crit));
    EXPECT_FALSE(DamageFlags::HasAllFlags(2, DamageFlags::WaiGong | DamageFlags::Crit));
    EXPECT_FALSE(DamageFlags::HasAllFlags(0, DamageFlags::Probe));
}

TEST(DamageFlagsTest, SkillCategoryMatchesItsPassiveMark) {
    // 96 is 32 | 64, so it carries both passive marks and matches categories 1 and 2, yet still
    // not 0.
    EXPECT_TRUE(DamageFlags::MatchesSkillCategory(96, 1));
    EXPECT_TRUE(DamageFlags::MatchesSkillCategory(96, 2));
    EXPECT_FALSE(DamageFlags::MatchesSkillCategory(96, 0));
    EXPECT_TRUE(DamageFlags::MatchesSkillCategory(32 | 2, 1));
    EXPECT_FALSE(DamageFlags::MatchesSkillCategory(32 | 2, 2));
    EXPECT_FALSE(DamageFlags::MatchesSkillCategory(64, 1));
    EXPECT_FALSE(DamageFlags::MatchesSkillCategory(0, 3));
}

TEST(DamageFlagsTest, MasksKeepTheirNumbers) {
    // These numbers travel with every hit and are compared across the game.
    EXPECT_EQ(DamageFlags::WaiGong, 2);
    EXPECT_EQ(DamageFlags::NeiGong, 4);
    EXPECT_EQ(DamageFlags::NeiGongAlt, 8);
    EXPECT_EQ(DamageFlags::PassiveCat1, 32);
    EXPECT_EQ(DamageFlags::PassiveCat2, 64);
    EXPECT_EQ(DamageFlags::Crit, 128);
    EXPECT_EQ(DamageFlags::Probe, 256);
    EXPECT_EQ(DamageFlags::NoDodge, 512);
    EXPECT_EQ(DamageFlags::IgnoreShield, 1024);
}

TEST_F(BalanceConfigTest, BodyKindScalesHitsWithoutAnAttacker) {
    struct Case {
        UnitCategory body;
        float factor;
    };
    for (Case c : {Case{UnitCategory::Iron, 0.1f}, Case{UnitCategory::Rock, 0.3f},
                   Case{UnitCategory::Human, 1.0f}, Case{UnitCategory::Animal, 1.0f},
                   Case{UnitCategory::Boss, 1.0f}, Case{UnitCategory::Tactical, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.body));
        // A fresh record for each case with only the body kind set, so the factor can come from
        // nothing else.
        UnitAttributes record;
        record.bodyKind = c.body;
        EXPECT_FLOAT_EQ(BalanceConfig::GetKindMultiplier(record), c.factor);
    }
}

TEST_F(BalanceConfigTest, FallPerkLightensOnlyTheBattleUnitsFalls) {
    Unit& hero = MakeUnit(0, "hero");
    Unit& other = MakeUnit(1, "other");
    EXPECT_FLOAT_EQ(BalanceConfig::GetFallDamageFactor(&hero), 1.5f);
    StartBattle(&hero);
    // Being the battle unit changes nothing while the perk bits are unset.
    EXPECT_FLOAT_EQ(BalanceConfig::GetFallDamageFactor(&hero), 1.5f);
    PerkSystem::GetInstance().growthMask = PerkSystem::kBit16 | PerkSystem::kBit1;
    // 1.5 × 0.3 = 0.45 for the battle unit. Under the same mask another unit, or null, keeps the
    // full 1.5.
    EXPECT_FLOAT_EQ(BalanceConfig::GetFallDamageFactor(&hero), 1.5f * 0.3f);
    EXPECT_FLOAT_EQ(BalanceConfig::GetFallDamageFactor(&other), 1.5f);
    EXPECT_FLOAT_EQ(BalanceConfig::GetFallDamageFactor(nullptr), 1.5f);
}

TEST_F(BalanceConfigTest, StartingValuesAndTheGroundLayer) {
    // The weapon tests work out their frame counts from this speed, for example 0.3 game seconds ×
    // 1.8 = 0.54 s, so a new value here moves those counts too.
    EXPECT_FLOAT_EQ(BalanceConfig::gameSpeed, 1.8f);
    EXPECT_FLOAT_EQ(BalanceConfig::externalTick, 1.8f);
    EXPECT_FLOAT_EQ(BalanceConfig::innerTick, 1.8f);
    EXPECT_FLOAT_EQ(BalanceConfig::fallHeight, 18.0f);
    EXPECT_FLOAT_EQ(BalanceConfig::fallDamage, 1.5f);
    EXPECT_EQ(BalanceConfig::skillSlots, 6);
    EXPECT_EQ(BalanceConfig::maxStatusStacks, 50);
    EXPECT_FALSE(BalanceConfig::introShown);
    EXPECT_TRUE(BalanceConfig::modeNoticePending);
    // The mask must follow the layer table if the layers are ever renumbered.
    EXPECT_EQ(BalanceConfig::groundMask, eng::Layers::Mask({"Ground"}));
}

}  // namespace
