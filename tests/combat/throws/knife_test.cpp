// The flying knife: its steady flight to its point, the defence it cuts, the heal of its
// perk's first upgrade, and a knife answered by a trait.
#include "combat/throws/throw_fd.hpp"
#include "core/damage_flags.hpp"
#include "throw_kinds_fixture.hpp"

using namespace throws_testing;

namespace {
class KnifeTest : public ThrowKindsTest {
  protected:
    // The owner stands 30 units above the line y = 0 along which the knives fly, out of their way.
    KnifeTest() { hero = MakeFighter(0, {0, 30, 0}, "hero"); }
    ThrowFD* Knife(eng::Vec3 at, eng::Vec3 point, int damage = 8) {
        ThrowFD* k = Make<ThrowFD>("throw_fd", at);
        k->damage = damage;
        // Damage is set before the launch. The knife destroys itself, so tests that look at it
        // later keep the returned pointer in a handle.
        k->LaunchToward(hero.unit, point);
        return k;
    }
    Fighter hero;
};
}  // namespace

TEST_F(KnifeTest, AKnifeTouchingNothingIsGoneAboutTwoSecondsAfterItsLaunch) {
    eng::Handle<ThrowFD> k = Knife({0, 0, 0}, {40, 0, 0});
    EXPECT_NEAR(k->transform().rotation(), 0, 1e-3f);
    // 39 units at 20 a second.
    Frames(115);
    ASSERT_TRUE(k);
    // 115 frames at a third of a unit each make 38.3 units; four more pass 39, one short of the
    // point aimed at.
    EXPECT_NEAR(X(*k), 115 * 20 / 60.0f, 0.05f);
    Frames(4);
    EXPECT_FALSE(k);
}

TEST_F(KnifeTest, EachKnifeCutsTenDefenceUnlessTheSecondUpgradeIsHeld) {
    for (bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded);
        // Clears the upgrades so that each pass starts with none but those it grants itself.
        PerkSystem::ResetInstance();
        if (upgraded) GivePerk(*hero.unit, &PerkSystem::flyingKnifeMask, PerkSystem::kBit2);
        Fighter foe = MakeFighter(1, {10, 0, 0}, "foe");
        foe.unit->attributes->AddExternalDefenceBase(50);
        for (int i = 0; i < 3; ++i) {
            eng::Handle<ThrowFD> k = Knife({0, 0, 0}, {40, 0, 0});
            // Enough for 13.3 units, past the enemy at 10 but far from the end of the flight, so a
            // knife gone by now went because it struck.
            Frames(40);
            EXPECT_FALSE(k);
        }
        EXPECT_EQ(foe.log->hits.size(), 3u);
        // Three cuts of ten take 50 down to 20; with the upgrade nothing is cut.
        EXPECT_EQ(foe.unit->attributes->GetExternalDefence(), upgraded ? 50 : 20);
        EXPECT_EQ(foe.log->hits[0].flags, DamageFlags::WaiGong);
        scene.Destroy(&foe.unit->object());
        Frames(1);
    }
}

TEST_F(KnifeTest, WithTheFirstUpgradeAHitHealsItsOwnerByAFifthOfWhatItDealt) {
    GivePerk(*hero.unit, &PerkSystem::flyingKnifeMask, PerkSystem::kBit1);
    hero.unit->ChangeHp(-50, nullptr, nullptr, false, 0, AttackDistance::None);
    Fighter foe = MakeFighter(1, {10, 0, 0}, "foe");
    foe.unit->attributes->SetBaseStats(1000, 7, 0, 0, 0, 9, 0);
    Knife({0, 0, 0}, {40, 0, 0}, 57);
    Frames(40);
    ASSERT_EQ(foe.log->hits.size(), 1u);
    EXPECT_EQ(foe.log->hits[0].amount, 57);
    // A fifth of 57 is 11.4, of which 11 whole points are added to 50.
    EXPECT_EQ(Hp(hero), 61);
}

TEST_F(KnifeTest, AKnifeAnsweredByATraitStillCutsAndStrikesButHealsNobodyAndStays) {
    GivePerk(*hero.unit, &PerkSystem::flyingKnifeMask, PerkSystem::kBit1);
    hero.unit->ChangeHp(-50, nullptr, nullptr, false, 0, AttackDistance::None);
    Fighter foe = MakeFighter(1, {10, 0, 0}, "foe");
    foe.unit->attributes->AddExternalDefenceBase(50);
    foe.unit->psvSkills.insert(foe.unit->psvSkills.begin(), std::make_shared<ThrowAnswer>(1));
    // A blow of 20 would give back 4, so health still at 50 shows that the heal was left out.
    eng::Handle<ThrowFD> k = Knife({0, 0, 0}, {40, 0, 0}, 20);
    Frames(40);
    EXPECT_EQ(foe.log->hits.size(), 1u);
    EXPECT_EQ(foe.unit->attributes->GetExternalDefence(), 40);
    EXPECT_EQ(Hp(hero), 50);
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->isBack);
    // Knocked back, it is removed 4 s after the knock.
    Frames(60 * 4);
    EXPECT_FALSE(k);
}
