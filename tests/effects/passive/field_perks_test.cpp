// The perks that lay fields: the lightning storm, the flame hood with its shield, the caltrops
// and the bombs, learnt by the battle unit and run frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/entities/bomb.hpp"
#include "effects/entities/caltrop.hpp"
#include "effects/entities/field_fixture.hpp"
#include "effects/entities/flame_hood.hpp"
#include "effects/entities/lighting_storm.hpp"
#include "effects/passive/attack_perk.hpp"
#include "effects/passive/inner_power_perk_b.hpp"
#include "effects/passive/inner_power_perk_c.hpp"
#include "effects/passive/max_hp_perk.hpp"
#include "skills/perks/perk_system.hpp"

namespace {

using field_testing::FieldTest;

// Puts a battle unit on the field, has it learn a perk through the shared PerkSystem, then steps
// frames and looks up the storm, hood, caltrop or bomb that the perk laid. Upgrade masks go into
// the PerkSystem before the perk is learnt, since the entity is laid in the frames right after.
// Tests that loop over cases clear the hero and its entities, reset the PerkSystem and run one
// more frame, so that the next case counts its own entities alone.
constexpr float kHeight = 2.4f;  // the fighters' picture

class FieldPerksTest : public FieldTest {
  protected:
    FieldPerksTest() { SetGameSpeed(BalanceConfig::gameSpeed); }

    // The battle unit, standing at the point, facing right.
    Unit& Hero(eng::Vec2 at = {}, int maxHp = 1000) {
        Unit& u = Body(0, at, maxHp);
        u.faceX = 1;
        MakeHero(u);
        return u;
    }
    // The level is set before the perk is handed over, so that the entity laid in the next frame
    // already has that level's damage. Callers make the Hero first, because the perk works for the
    // battle unit. The returned pointer lets tests read the learnt perk's shield and timer.
    template <class P>
    std::shared_ptr<P> Learn(int level = 1) {
        auto perk = std::make_shared<P>();
        perk->SetLevel(level);
        PerkSystem::GetInstance().LearnSkill(perk);
        return perk;
    }
    // Checks x and y alone; a wrong z would not fail here.
    static void ExpectAt(const eng::Object& o, eng::Vec2 at) {
        EXPECT_NEAR(o.transform().position().x, at.x, 1e-4);
        EXPECT_NEAR(o.transform().position().y, at.y, 1e-4);
    }
};

TEST_F(FieldPerksTest, TheStormsDamageGrowsWithLevelAndInnerPower) {
    struct Case {
        int level, innerPower, damage;
    };
    // The damage is inner power times the level's percentage, 180 at level 1 and 80 more per
    // level: 50 gives 90 at level 1 and 170 at level 3 (340 percent), and 100 gives 260 at level
    // 2.
    for (const Case& c : {Case{1, 50, 90}, Case{3, 50, 170}, Case{2, 100, 260}}) {
        SCOPED_TRACE(c.level);
        Unit& hero = Hero();
        hero.attributes->nlBase = c.innerPower;
        Learn<InnerPowerPerkC>(c.level);
        Frames(1);
        auto storms = All<LightingStorm>();
        ASSERT_EQ(storms.size(), 1u);
        EXPECT_EQ(storms[0]->damage, c.damage);
        EXPECT_EQ(storms[0]->owner.get(), &hero);
        EXPECT_EQ(storms[0]->GetPlayer(), hero.GetPlayer());
        scene.Destroy(&storms[0]->object());
        scene.Destroy(&hero.object());
        PerkSystem::ResetInstance();
        Frames(1);
    }
}

TEST_F(FieldPerksTest, TheStormStandsAheadAndItsUpgradesMakeItBigAndAddOneBehind) {
    struct Case {
        int mask;
        float rise, scale;
        bool behind;
    };
    // Mask value 1 doubles the scale and lifts the storm from 1.5 to 2.5 heights, value 2 adds the
    // second storm, and 3 applies both. For a hero at y 1 the plain storm is at 1 + 2.4 * 1.5 =
    // 4.6 and the big one at 1 + 2.4 * 2.5 = 7.
    const Case cases[] = {
        {0, 1.5f, 1, false}, {1, 2.5f, 2, false}, {2, 1.5f, 1, true}, {3, 2.5f, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Unit& hero = Hero({3, 1});
        PerkSystem::GetInstance().innerPowerCMask = c.mask;
        Learn<InnerPowerPerkC>();
        Frames(1);
        auto storms = All<LightingStorm>();
        ASSERT_EQ(storms.size(), c.behind ? 2u : 1u);
        // Puts the storm ahead (x 13) before the one behind (x -7), so the checks do not depend on
        // the order in which All lists them.
        std::sort(storms.begin(), storms.end(), [](LightingStorm* a, LightingStorm* b) {
            return a->transform().position().x > b->transform().position().x;
        });
        ExpectAt(storms[0]->object(), {3 + 10, 1 + kHeight * c.rise});
        if (c.behind) ExpectAt(storms[1]->object(), {3 - 10, 1 + kHeight * c.rise});
        for (LightingStorm* s : storms) EXPECT_FLOAT_EQ(s->transform().localScale().x, c.scale);
        for (LightingStorm* s : storms) scene.Destroy(&s->object());
        scene.Destroy(&hero.object());
        PerkSystem::ResetInstance();
        Frames(1);
    }
}

TEST_F(FieldPerksTest, TheStormUpgradesCountOnlyForTheBattleUnit) {
    Hero({-30, 0});
    Unit& other = Body(0, {0, 0});
    other.faceX = -1;
    PerkSystem::GetInstance().innerPowerCMask = 3;
    auto perk = std::make_shared<InnerPowerPerkC>();
    // Binding directly goes round LearnSkill, so the perk works for a unit other than the hero.
    // With mask 3 set, a single storm of scale 1 at 1.5 heights shows that neither upgrade was
    // applied.
    perk->Bind(other);
    Frames(1);
    auto storms = All<LightingStorm>();
    ASSERT_EQ(storms.size(), 1u);
    ExpectAt(storms[0]->object(), {-10, kHeight * 1.5f});
    EXPECT_FLOAT_EQ(storms[0]->transform().localScale().x, 1);
}

TEST_F(FieldPerksTest, TheFirstStormComesOnTheFirstFrameThenEveryFourTicks) {
    Hero();
    Learn<InnerPowerPerkC>();
    Frames(1);
    EXPECT_EQ(All<LightingStorm>().size(), 1u);
    // One tick is a real second here: the storm is gone after two, the next comes after four.
    RealSeconds(3.95);
    EXPECT_TRUE(All<LightingStorm>().empty());
    // 3.95 seconds is just short of the interval of 4, and this further 0.1 crosses it.
    RealSeconds(0.1);
    EXPECT_EQ(All<LightingStorm>().size(), 1u);
}

TEST_F(FieldPerksTest, TheHoodComesWithAShieldThatHoldsBackInnerHits) {
    Unit& hero = Hero({0, 0}, 1000);
    Unit& foe = Body(1, {20, 0});
    auto perk = Learn<MaxHpPerk>();
    Frames(1);
    ASSERT_TRUE(perk->hood);
    auto* hood = dynamic_cast<FlameHood*>(perk->hood.get());
    ASSERT_NE(hood, nullptr);
    EXPECT_EQ(hood->object().parent(), &hero.object());
    ExpectAt(hood->object(), {0, 2});
    EXPECT_EQ(hood->owner.get(), &hero);
    EXPECT_EQ(perk->shield, 300);
    EXPECT_TRUE(perk->effectActive);
    // The countdown stands at its start while the shield lasts.
    Frames(120);
    EXPECT_FLOAT_EQ(perk->elapsed, 0);
    EXPECT_EQ(perk->hood.get(), hood);

    // Outer hits pass untouched.
    EXPECT_EQ(perk->OnHit(&foe, 120, DamageFlags::WaiGong, AttackDistance::Short, nullptr), 120);
    EXPECT_EQ(perk->shield, 300);
    // A real inner hit is swallowed by the shield.
    hero.DealDamage(&foe, 100, DamageFlags::NeiGong, AttackDistance::Continue, nullptr, nullptr);
    EXPECT_EQ(hero.attributes->GetHp(), 1000);
    // The exact loss is left open here, unlike in the direct OnHit calls; refilling the shield by
    // hand makes the next sum exact.
    EXPECT_LT(perk->shield, 300);
    perk->shield = 300;
    // 350 against 300: 50 get through, and the hood goes in the next frame.
    EXPECT_EQ(perk->OnHit(&foe, 350, DamageFlags::NeiGong, AttackDistance::Far, nullptr), 50);
    // Taken before the frame because the perk clears its own link then; this handle shows that the
    // old entity itself is gone.
    eng::Handle<SkillEntity> old = perk->hood;
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_FALSE(perk->hood);
    EXPECT_FALSE(perk->effectActive);
    // Ten ticks later (a tick is a real second here) the next hood comes with a full shield.
    RealSeconds(9.9);
    EXPECT_FALSE(perk->hood);
    RealSeconds(0.2);
    EXPECT_TRUE(perk->hood);
    EXPECT_EQ(perk->shield, 300);
}

TEST_F(FieldPerksTest, AnInnerHitOfExactlyTheShieldIsAbsorbedAndEndsTheHood) {
    Hero({0, 0}, 1000);
    auto perk = Learn<MaxHpPerk>();
    Frames(1);
    // NeiGongAlt counts as an inner hit too. The hit equals the shield, so 300 - 300 lets 0
    // through, and OnHit gets by without an attacker.
    EXPECT_EQ(perk->OnHit(nullptr, 300, DamageFlags::NeiGongAlt, AttackDistance::Far, nullptr), 0);
    EXPECT_EQ(perk->shield, 0);
    // With the shield spent, hits pass whole.
    EXPECT_EQ(perk->OnHit(nullptr, 40, DamageFlags::NeiGong, AttackDistance::Far, nullptr), 40);
    Frames(1);
    EXPECT_FALSE(perk->hood);
}

TEST_F(FieldPerksTest, TheHoodsDamageGrowsWithLevelInnerPowerAndTheUpgrade) {
    struct Case {
        int level, innerPower, maxHp, mask, damage, shield;
    };
    // Damage is 70 percent of inner power at level 2 (80 gives 56) and 50 percent at level 1 (100
    // gives 50). The shield is 40 or 30 percent of maximum HP, so 1200 at level 2 gives 480. Mask
    // 1 raises the damage from 56 to 80.
    const Case cases[] = {
        {2, 80, 1000, 0, 56, 400}, {2, 80, 1200, 1, 80, 480}, {1, 100, 1000, 0, 50, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        Unit& hero = Hero({0, 0}, c.maxHp);
        hero.attributes->nlBase = c.innerPower;
        PerkSystem::GetInstance().maxHpMask = c.mask;
        auto perk = Learn<MaxHpPerk>(c.level);
        Frames(1);
        auto* hood = dynamic_cast<FlameHood*>(perk->hood.get());
        ASSERT_NE(hood, nullptr);
        EXPECT_EQ(hood->damage, c.damage);
        EXPECT_EQ(perk->shield, c.shield);
        // The hood needs no destroy of its own, as it hangs under the hero as a child.
        scene.Destroy(&hero.object());
        PerkSystem::ResetInstance();
        Frames(1);
    }
}

TEST_F(FieldPerksTest, TheCaltropPerkLaysACaltropAtAQuarterOfTheHeight) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        Unit& hero = Hero({2, 0});
        hero.attributes->atkBase = 80;
        Learn<AttackPerk>(level);
        Frames(1);
        auto caltrops = All<Caltrop>();
        ASSERT_EQ(caltrops.size(), 1u);
        // Attack of 80 times 200 percent at level 1 and 250 percent at level 2.
        EXPECT_EQ(caltrops[0]->damage, level == 1 ? 160 : 200);
        EXPECT_TRUE(caltrops[0]->areaDestroy);
        EXPECT_EQ(caltrops[0]->owner.get(), &hero);
        ExpectAt(caltrops[0]->object(), {2, kHeight * 0.25f});
        scene.Destroy(&caltrops[0]->object());
        scene.Destroy(&hero.object());
        PerkSystem::ResetInstance();
        Frames(1);
    }
}

TEST_F(FieldPerksTest, TheBombPerksUpgradesSetSizeAndFuseBeforeTheBombStarts) {
    struct Case {
        int mask;
        float scale;
        int fuse;
    };
    // Mask value 1 doubles the scale and value 2 swaps the fuse of 4 for 99999. Neither touches
    // the damage, 150 percent of an inner power of 100.
    const Case cases[] = {{0, 1, 4}, {1, 2, 4}, {2, 1, 99999}, {3, 2, 99999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Unit& hero = Hero({-2, 0});
        hero.attributes->nlBase = 100;
        PerkSystem::GetInstance().innerPowerBMask = c.mask;
        Learn<InnerPowerPerkB>();
        Frames(2);
        auto bombs = All<Bomb>();
        ASSERT_EQ(bombs.size(), 1u);
        EXPECT_EQ(bombs[0]->damage, 150);
        EXPECT_EQ(bombs[0]->fuse, c.fuse);
        EXPECT_TRUE(bombs[0]->areaDestroy);
        EXPECT_FLOAT_EQ(bombs[0]->transform().localScale().x, c.scale);
        ExpectAt(bombs[0]->object(), {-2, kHeight * 0.25f});
        scene.Destroy(&bombs[0]->object());
        scene.Destroy(&hero.object());
        PerkSystem::ResetInstance();
        Frames(1);
    }
}

}  // namespace
