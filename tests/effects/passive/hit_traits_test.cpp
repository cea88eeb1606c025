// The deflecting, growing and on-hit traits on the real damage road, with scripted draws (the
// attacker's critical roll comes first, then the traits' own).
#include <gtest/gtest.h>

#include "combat/states/hitback_state.hpp"
#include "combat/throws/throw.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "effects/buffs/poison_status.hpp"
#include "effects/buffs/vulnerable_status.hpp"
#include "effects/passive/attach_effect_trait.hpp"
#include "effects/passive/poison_trait.hpp"
#include "effects/passive/stat_growth_trait.hpp"
#include "effects/passive/status_skill_trait.hpp"
#include "effects/passive/status_state_trait.hpp"
#include "trait_fixture.hpp"

namespace {

using trait_testing::TraitTest;

// Drives traits in two ways: by calling OnThrowHit or OnDamageTaken directly, and by sending hits
// through DealDamage, where the trait of the attacker or the victim acts as part of the blow. On
// the second way the outcome hangs on scripted draws used up in order: 99 keeps the critical roll
// from landing, and the next draw decides whether an on-hit trait acts. The script is therefore
// set just before each blow. Thrown makes projectiles whose side comes from their thrower.
class HitTraitTest : public TraitTest {
  protected:
    // A thrown object of a side, lying at the point.
    Throw& Thrown(Unit* thrower, DamageType type, eng::Vec2 at) {
        // Type and owner are filled in before a frame can run, since the traits decide by these
        // two.
        eng::Object* o = scene.CreateObject("thrown");
        o->transform().SetPosition({at.x, at.y, 0});
        Throw& t = o->AddComponent<Throw>();
        t.damageType = type;
        t.owner = thrower;
        return t;
    }
    // The range trigger child the growth needs.
    Unit& Giant(std::shared_ptr<StatGrowthTrait> trait) { return Owner(1, {0, 0}, 5000, trait); }
};

TEST_F(HitTraitTest, IronSkinStopsOuterHitsAndLetsInnerOnesPass) {
    auto trait = std::make_shared<AttachEffectTrait>();
    Unit& iron = Owner(1, {0, 0}, 1000, trait);
    Unit& foe = Body(0, {-3, 0});
    struct Case {
        int flags;
        int amount;
        int hpLoss;
    };
    // Outer hits cost nothing at 40 or at 900, so the block is not a fixed amount taken off; the
    // inner hit costs its full 40.
    for (const Case c : {Case{DamageFlags::WaiGong, 40, 0}, Case{DamageFlags::WaiGong, 900, 0},
                         Case{DamageFlags::NeiGong, 40, 40}}) {
        SCOPED_TRACE(c.flags);
        // Read afresh for each case, because the same unit takes all three hits.
        const int before = iron.attributes->GetHp();
        eng::Random::Script({99});
        iron.DealDamage(&foe, c.amount, c.flags | DamageFlags::NoDodge, AttackDistance::Continue,
                        nullptr, &foe);
        EXPECT_EQ(before - iron.attributes->GetHp(), c.hpLoss);
    }
}

TEST_F(HitTraitTest, IronSkinKnocksBackOnlyPhysicalThrowsOfOtherSidesAndOnlyOnce) {
    auto trait = std::make_shared<AttachEffectTrait>();
    Unit& iron = Owner(1, {0, 0}, 1000, trait);
    Unit& foe = Body(0, {-10, 0});
    Unit& mate = Body(1, {10, 0});
    // Comes from iron's own side, so it is left alone although its type would otherwise be knocked
    // back.
    Throw& own = Thrown(&mate, DamageType::WuLi, {1, 0});
    EXPECT_EQ(trait->OnThrowHit(own), 0);
    EXPECT_FALSE(own.isBack);
    Throw& magic = Thrown(&foe, DamageType::FaShu, {1, 0});
    EXPECT_EQ(trait->OnThrowHit(magic), 0);
    Throw& knife = Thrown(&foe, DamageType::WuLi, {1, 0});
    EXPECT_EQ(trait->OnThrowHit(knife), 1);
    EXPECT_TRUE(knife.isBack);
    EXPECT_EQ(Count(kSpark), 1);
    // Already flying back: taken over, no second knock and no second spark.
    EXPECT_EQ(trait->OnThrowHit(knife), 1);
    EXPECT_EQ(Count(kSpark), 1);
    // Asks through the unit instead of the trait: the knife already flying back still yields the
    // trait's 1.
    EXPECT_TRUE(iron.SumPassiveThrowReactions(&knife));
}

TEST_F(HitTraitTest, TheGiantGrowsEveryThirtyInnerPointsUntilTwelveHundred) {
    auto trait = std::make_shared<StatGrowthTrait>();
    Unit& giant = Giant(trait);
    Unit& foe = Body(0, {-3, 0});
    auto inner = [&](int amount, int flags = DamageFlags::NeiGong) {
        trait->OnDamageTaken(foe, amount, flags, AttackDistance::Short, nullptr);
    };
    UnitAttributes& a = *giant.attributes;
    const int def0 = a.GetExternalDefence(), idef0 = a.GetInnerDefence(), nl0 = a.GetInnerPower(),
              w0 = a.weight;
    // 20 inner points stay pending below the step of 30, and the 200 outer points add nothing. The
    // next 15 make 35: one step is taken, 5 stay pending, and outer defence rises by 8.
    inner(20);
    inner(200, DamageFlags::WaiGong);
    EXPECT_EQ(trait->pending, 20);
    EXPECT_EQ(a.GetExternalDefence(), def0);
    inner(15);
    EXPECT_EQ(trait->pending, 5);
    EXPECT_EQ(a.GetExternalDefence(), def0 + 8);
    // 95 more on a fresh trait: three steps at once.
    auto fresh = std::make_shared<StatGrowthTrait>();
    Unit& second = Giant(fresh);
    UnitAttributes& b = *second.attributes;
    // Weight and scale are read from this unit, while the other checks reuse the first unit's
    // starting values, which hold because Giant builds both alike.
    const int w1 = b.weight;
    const float scale1 = second.sprite->transform().localScale().x;
    fresh->OnDamageTaken(foe, 95, DamageFlags::NeiGongAlt, AttackDistance::Short, nullptr);
    // 95 is three steps of 30 with 5 left over, and each step adds 8 to outer defence, 10 to inner
    // defence and 7 to inner power.
    EXPECT_EQ(b.GetExternalDefence(), def0 + 24);
    EXPECT_EQ(b.GetInnerDefence(), idef0 + 30);
    EXPECT_EQ(b.GetInnerPower(), nl0 + 21);
    EXPECT_EQ(b.weight, w1 + 5);
    EXPECT_NEAR(second.sprite->transform().localScale().x, scale1 + 2.1f * 0.05f, 1e-4f);
    EXPECT_EQ(fresh->pending, 5);
    // Reaching 1200 in all gives nothing more, ever.
    fresh->OnDamageTaken(foe, 1105, DamageFlags::NeiGong, AttackDistance::Short, nullptr);
    // 95 + 1105 is exactly 1200, so reaching the limit already stops growth: the 1105 points,
    // enough for 36 steps on their own, add none.
    const int grown = b.GetExternalDefence();
    EXPECT_EQ(grown, def0 + 24);
    fresh->OnDamageTaken(foe, 90, DamageFlags::NeiGong, AttackDistance::Short, nullptr);
    EXPECT_EQ(b.GetExternalDefence(), grown);
    (void)w0;
}

TEST_F(HitTraitTest, TheGiantSwallowsMagicThrowsOfOtherSidesWithASwirl) {
    auto trait = std::make_shared<StatGrowthTrait>();
    Unit& giant = Giant(trait);
    Unit& foe = Body(0, {-10, 0});
    Throw& knife = Thrown(&foe, DamageType::WuLi, {1, 0});
    // A physical throw is refused with 0, the reverse of iron skin, which takes these and refuses
    // the magic ones.
    EXPECT_EQ(trait->OnThrowHit(knife), 0);
    // Held by a handle because the orb is destroyed; the handle turns empty, where a reference
    // would dangle.
    eng::Handle<Throw> orb(&Thrown(&foe, DamageType::FaShu, {-2, 0}));
    EXPECT_EQ(trait->OnThrowHit(*orb), 1);
    Frames(1);
    EXPECT_FALSE(orb);
    ASSERT_EQ(Count(kSwirl), 1);
    (void)giant;
}

// Draws: the attacker's critical roll, then the trait's.
TEST_F(HitTraitTest, OnHitTraitsActFromADrawOfSixtyOne) {
    // The two draws lie on either side of the threshold. Each pass makes a new foe, so the poison
    // slot starts empty.
    for (int draw : {60, 61}) {
        SCOPED_TRACE(draw);
        auto poison = std::make_shared<PoisonTrait>();
        poison->SetLevel(3);
        Unit& poisoner = Owner(1, {0, 0}, 1000, poison);
        Unit& foe = Body(0, {-3, 0});
        eng::Random::Script({99, double(draw)});
        foe.DealDamage(&poisoner, 10, DamageFlags::WaiGong | DamageFlags::NoDodge,
                       AttackDistance::Short, nullptr, &poisoner);
        EXPECT_EQ(foe.bufferHandle->GetPoisonSlot().stacks, draw == 61 ? 12 : 0);
    }
}

TEST_F(HitTraitTest, PoisonDoesNotRefreshATargetHoldingTwelveOrMore) {
    auto poison = std::make_shared<PoisonTrait>();
    poison->SetLevel(3);
    Unit& poisoner = Owner(1, {0, 0}, 1000, poison);
    Unit& foe = Body(0, {-3, 0});
    // 12 stacks is what one application at level 3 gives, so the target stands right at the limit.
    // The timer is set to 1 by hand so that a refresh would show, and the draw of 99 rules out a
    // failed roll as the reason for no change.
    foe.bufferHandle->ApplyPoisonEffect(12, false);
    foe.bufferHandle->GetPoisonSlot().timer = 1;
    eng::Random::Script({99, 99});
    foe.DealDamage(&poisoner, 10, DamageFlags::WaiGong | DamageFlags::NoDodge,
                   AttackDistance::Short, nullptr, &poisoner);
    EXPECT_EQ(foe.bufferHandle->GetPoisonSlot().stacks, 12);
    EXPECT_FLOAT_EQ(foe.bufferHandle->GetPoisonSlot().timer, 1);
}

TEST_F(HitTraitTest, AnImmuneTargetIsStillKnockedBackAndStillTakesTheExtraBlow) {
    auto knock = std::make_shared<StatusStateTrait>();
    Unit& monk = Owner(1, {0, 0}, 1000, knock);
    Unit& rock = Body(0, {-3, 0}, 1000);
    rock.attributes->bodyKind = UnitCategory::Rock;
    eng::Random::Script({99, 61});
    rock.DealDamage(&monk, 10, DamageFlags::WaiGong | DamageFlags::NoDodge, AttackDistance::Short,
                    nullptr, &monk);
    // The draw of 61 lets the trait act. The rock kind keeps the status out of slot 0, but the
    // knock-back does not depend on the status landing.
    EXPECT_TRUE(rock.GetFSM()->HasState<HitbackState>());
    EXPECT_EQ(rock.bufferHandle->GetEffectSlot0().stacks, 0);

    auto crush = std::make_shared<StatusSkillTrait>();
    Unit& boss = Owner(1, {5, 0}, 1000, crush);
    boss.attributes->SetBaseStats(1000, 30, 0, 0, 0, 0, 100);
    Unit& target = Body(0, {3, 0}, 1000);
    target.attributes->bodyKind = UnitCategory::Rock;
    // Even a huge defence does not stop the extra blow.
    target.attributes->AddExternalDefenceBase(100000);
    // The blow below has an amount of 0, so the whole loss of HP comes from the trait's extra
    // blow.
    const int before = target.attributes->GetHp();
    eng::Random::Script({99, 61});
    target.DealDamage(&boss, 0, DamageFlags::WaiGong | DamageFlags::NoDodge,
                      AttackDistance::Continue, nullptr, &boss);
    EXPECT_EQ(before - target.attributes->GetHp(), boss.GetAttack());
    // Keeps the check before it from passing as 0 against 0.
    EXPECT_GT(boss.GetAttack(), 0);
}

TEST_F(HitTraitTest, AnAttackOfZeroMakesTheExtraBlowChangeNothing) {
    auto crush = std::make_shared<StatusSkillTrait>();
    Unit& boss = Owner(1, {0, 0}, 1000, crush);
    boss.attributes->SetBaseStats(1000, 0, 0, 0, 0, 0, 100);
    Unit& target = Body(0, {-3, 0}, 1000);
    eng::Random::Script({99, 80});
    target.DealDamage(&boss, 0, DamageFlags::WaiGong | DamageFlags::NoDodge,
                      AttackDistance::Continue, nullptr, &boss);
    EXPECT_EQ(target.attributes->GetHp(), 1000);
    // The four stacks show that the trait did act on the draw of 80, so the HP is unchanged
    // because the attack is 0 and not because the roll failed.
    EXPECT_EQ(target.bufferHandle->GetEffectSlot0().stacks, 4);
}

}  // namespace
