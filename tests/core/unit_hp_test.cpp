// Hit-point changes: who may change, the floating numbers, the hit flash and effect, and what
// a kill pays the killer.
#include <gtest/gtest.h>

#include <limits>

#include "battle/ui/base_layout.hpp"
#include "core/damage_flags.hpp"
#include "core/unit_fight_fixture.hpp"
#include "engine/core/time.hpp"

namespace {

using fight_testing::FightTest;

// Drives hit-point changes through ChangeHp and DealDamage on units built by the fixture, then
// reads back hit points, floating texts, the flash, experience and currency. The table tests build
// new units for each row and clear the texts just before the call, so Texts() holds that row's
// output alone. RewardTest adds a level-up layout, and its Kill helper goes through DealDamage, so
// rewards come from a real death. The last test feeds in amounts at the edge of the int range and
// expects the unit to stay as it was.
constexpr int kWai = DamageFlags::WaiGong;
constexpr int kNei = DamageFlags::NeiGong;

TEST_F(FightTest, ChangeHpGates) {
    struct Case {
        const char* name;
        int startHp;  // of 100
        float invincible;
        UnitCategory body;
        int change;
        // A value of 0 or more goes into the attacker's nlBase, which limits what a Tactical body
        // can lose.
        int attackerInnerPower;  // -1: no attacker
        int hpAfter;
        bool shows;
    };
    // For a Tactical body the loss is the smaller of the damage and the attacker's nlBase: -100
    // against 40 takes 40 and leaves 60, while -30 against 40 takes the full 30 and leaves 70.
    // Without an attacker it loses nothing.
    const Case cases[] = {
        {"damage", 100, 0, UnitCategory::Human, -30, -1, 70, true},
        {"heal", 50, 0, UnitCategory::Human, 30, -1, 80, true},
        {"healCapsAtMax", 90, 0, UnitCategory::Animal, 30, -1, 100, true},
        {"deadTakesNothing", 0, 0, UnitCategory::Human, 30, -1, 0, false},
        {"deadTakesNoDamage", 0, 0, UnitCategory::Human, -30, -1, 0, false},
        {"invincibleTakesNoDamage", 100, 0.5f, UnitCategory::Human, -30, -1, 100, false},
        {"invincibleStillHeals", 50, 3, UnitCategory::Human, 30, -1, 80, true},
        {"noHealAtFull", 100, 0, UnitCategory::Human, 30, -1, 100, false},
        {"rockDoesNotHeal", 50, 0, UnitCategory::Rock, 30, -1, 50, false},
        {"ironDoesNotHeal", 50, 0, UnitCategory::Iron, 30, -1, 50, false},
        {"tacticalWithoutAttacker", 100, 0, UnitCategory::Tactical, -30, -1, 100, false},
        {"tacticalCappedByInnerPower", 100, 0, UnitCategory::Tactical, -100, 40, 60, true},
        {"tacticalBelowCap", 100, 0, UnitCategory::Tactical, -30, 40, 70, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& u = Fighter(1);
        Unit& attacker = Fighter(0, 100, "attacker");
        // The attacker is built even for the -1 rows, where ChangeHp gets nullptr instead; the
        // clamp only keeps -1 out of the record.
        attacker.attributes->nlBase = std::max(c.attackerInnerPower, 0);
        // Written straight into the record, so the starting value passes none of the gates under
        // test and 0 gives a dead unit without a killing blow.
        u.attributes->hp = c.startHp;
        u.invincibleTime = c.invincible;
        u.attributes->bodyKind = c.body;
        // This also runs one frame after the setup, so the state set above has to hold through a
        // frame's update.
        ClearTexts();
        u.ChangeHp(c.change, c.attackerInnerPower < 0 ? nullptr : &attacker, nullptr, true, kWai,
                   AttackDistance::Short);
        EXPECT_EQ(u.attributes->hp, c.hpAfter);
        // Only the presence of a text is compared here; its kind and number are the subject of
        // FloatingNumberKinds.
        EXPECT_EQ(!Texts().empty(), c.shows);
    }
}

// A unit whose record was taken away must survive both entry points: ChangeHp does nothing and
// DealDamage reports 0 dealt.
TEST_F(FightTest, UnitWithoutRecordIgnoresChanges) {
    Unit& u = Fighter(1);
    u.SetAttributes(nullptr);
    EXPECT_EQ(u.attributes, nullptr);
    u.ChangeHp(-10, nullptr, nullptr, true, kWai, AttackDistance::Short);
    EXPECT_EQ(u.DealDamage(nullptr, 10, kWai, AttackDistance::Short, nullptr, nullptr), 0);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(FightTest, FloatingNumberKinds) {
    struct Case {
        const char* name;
        int change;
        int flags;
        AttackDistance distance;
        // Passes a skill as the source. With AttackDistance::None this decides between Hit and
        // Bleeding, as the last two rows show with otherwise equal input.
        bool bySkill;
        FloatingTextType shown;
        // The size of the change without its sign: -20 is shown as 20.
        int number;
    };
    const Case cases[] = {
        {"heal", 20, kWai, AttackDistance::None, false, FloatingTextType::Heal, 20},
        {"external", -20, kWai, AttackDistance::Short, false, FloatingTextType::Hit, 20},
        {"inner", -20, kNei, AttackDistance::Far, false, FloatingTextType::HitBk, 20},
        {"altInner", -20, DamageFlags::NeiGongAlt, AttackDistance::Far, false,
         FloatingTextType::HitBk, 20},
        {"critical", -20, kWai | DamageFlags::Crit, AttackDistance::Short, false,
         FloatingTextType::CriticalHit, 20},
        {"criticalInner", -20, kNei | DamageFlags::Crit, AttackDistance::Short, false,
         FloatingTextType::CriticalHitBk, 20},
        {"plain", -20, 0, AttackDistance::Rebound, false, FloatingTextType::Normal, 20},
        {"bleeding", -20, kWai, AttackDistance::None, false, FloatingTextType::Bleeding, 20},
        {"skillWithoutDistance", -20, kWai, AttackDistance::None, true, FloatingTextType::Hit, 20},
    };
    // Never bound to a unit, so none of its hooks run; it merely serves as a non-null skill
    // pointer.
    auto skill = std::make_shared<fight_testing::SpyPassive>("skill", &log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& u = Fighter(1);
        // Half of the 100 maximum leaves room for the heal of 20 and keeps the damage rows from
        // killing the unit.
        u.attributes->hp = 50;
        ClearTexts();
        u.ChangeHp(c.change, nullptr, c.bySkill ? skill.get() : nullptr, true, c.flags, c.distance);
        const auto shown = Texts();
        // Has to be an ASSERT, because shown[0] is read next and must exist.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].type, c.shown);
        EXPECT_EQ(shown[0].number, c.number);
    }
}

// Both ways of hiding the number leave the damage itself in force: two changes of -10 take the
// unit from 100 to 80.
TEST_F(FightTest, NoNumberWhenAskedOrWhenTheStrikeMissed) {
    Unit& u = Fighter(1);
    Unit& attacker = Fighter(0);
    u.ChangeHp(-10, nullptr, nullptr, false, kWai, AttackDistance::Short);
    EXPECT_TRUE(Texts().empty());
    attacker.isMissTg = true;
    u.ChangeHp(-10, &attacker, nullptr, true, kWai, AttackDistance::Short);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(u.attributes->GetHp(), 80);
}

// The product loses its fraction toward zero: -31 * 0.5 is -15.5, which takes 15 and leaves 85,
// where rounding to -16 would leave 84. A factor of 0 cancels the change altogether.
TEST_F(FightTest, HitPointChangeFactorScalesEveryChange) {
    Unit& u = Fighter(1);
    battle->hjc = 0.5f;
    u.ChangeHp(-31, nullptr, nullptr, true, kWai, AttackDistance::Short);
    EXPECT_EQ(u.attributes->GetHp(), 85);
    battle->hjc = 0;
    u.ChangeHp(-50, nullptr, nullptr, true, kWai, AttackDistance::Short);
    EXPECT_EQ(u.attributes->GetHp(), 85);
}

TEST_F(FightTest, HitFlashBlinksTwiceThenStops) {
    Unit& u = Fighter(1);
    eng::SpriteRenderer* skin = u.skin.get();
    ASSERT_NE(skin, nullptr);
    u.ChangeHp(-5, nullptr, nullptr, true, kWai, AttackDistance::Short);
    EXPECT_TRUE(u.flashing);
    EXPECT_EQ(skin->GetMaterialFloat(Unit::kFlashProperty), 1);
    // A second hit while it blinks does not restart it.
    u.ChangeHp(-5, nullptr, nullptr, true, kWai, AttackDistance::Short);
    // Entry i is the value after i + 1 frames. At 60 frames a second the blink switches after
    // about 9, 15 and 24 frames, so the checked entries stand for 8, 11, 14, 17, 23 and 26 frames
    // and keep clear of the switching frames themselves.
    std::vector<float> seen;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        seen.push_back(skin->GetMaterialFloat(Unit::kFlashProperty));
    }
    // 0.15 s on, 0.1 s off, 0.15 s on at 60 frames a second.
    EXPECT_EQ(seen[7], 1);
    EXPECT_EQ(seen[10], 0);
    EXPECT_EQ(seen[13], 0);
    EXPECT_EQ(seen[16], 1);
    EXPECT_EQ(seen[22], 1);
    EXPECT_EQ(seen[25], 0);
    EXPECT_FALSE(u.flashing);
}

// No distance and no skill makes this a bleeding change. The fixture uses the same puff for the
// hit and death effects, but the unit still has 95 hit points, so the one found here is the hit
// effect.
TEST_F(FightTest, BleedingSpawnsTheHitEffectInsteadOfAFlash) {
    Unit& u = Fighter(1);
    u.ChangeHp(-5, nullptr, nullptr, true, kWai, AttackDistance::None);
    EXPECT_FALSE(u.flashing);
    ASSERT_EQ(u.trackedEffects.size(), 1u);
    EXPECT_EQ(u.trackedEffects[0].object->name(), kPuff);
}

// Switching the object off in the middle of a blink must reset both the flag and the material
// value. A hit during a blink starts no new one, so a flag left set would block later flashes.
TEST_F(FightTest, DisabledUnitCanFlashAgainLater) {
    Unit& u = Fighter(1);
    u.ChangeHp(-5, nullptr, nullptr, true, kWai, AttackDistance::Short);
    u.object().SetActive(false);
    u.object().SetActive(true);
    EXPECT_FALSE(u.flashing);
    EXPECT_EQ(u.skin->GetMaterialFloat(Unit::kFlashProperty), 0);
    u.ChangeHp(-5, nullptr, nullptr, true, kWai, AttackDistance::Short);
    EXPECT_TRUE(u.flashing);
}

// --- Kill rewards -------------------------------------------------------------------------

class RewardTest : public FightTest {
  protected:
    // The layout starts inactive, so finding it active later means that a kill opened it.
    RewardTest() {
        eng::Object* o = scene.CreateObject("level up");
        levelUp = &o->AddComponent<BaseLayout>();
        o->SetActive(false);
        battle->lvUpLayout = levelUp;
    }
    // A victim worth `reward` that the killer finishes off.
    void Kill(Unit& killer, int reward, RewardKind kind = RewardKind::Exp,
              UnitCategory category = UnitCategory::Normal) {
        // Ten hit points against a blow of 1000 make the death certain. The reward fields must be
        // filled in before the blow, because the killer is paid within DealDamage.
        Unit& victim = Fighter(1, 10, "victim");
        victim.attributes->killReward = reward;
        victim.attributes->killRewardKind = kind;
        // Not the same field as bodyKind, though both hold a UnitCategory: this one marks the Boss
        // that yields a card.
        victim.attributes->category = category;
        victim.DealDamage(&killer, 1000, kWai, AttackDistance::Short, nullptr, nullptr);
        ASSERT_TRUE(victim.IsDead());
    }
    // Tells whether the layout was opened since the last call, so it gives 1 at most, however many
    // kills came between. It also closes the layout and undoes the pause, which means timeScale
    // must be checked before calling it.
    int LevelUps() {
        int opened = levelUp->object().activeSelf() ? 1 : 0;
        levelUp->object().SetActive(false);
        eng::Time::timeScale = 1;
        return opened;
    }
    BaseLayout* levelUp = nullptr;
};

TEST_F(RewardTest, OneKillGivesOneLevelAndCarriesTheRest) {
    Unit& hero = Fighter(0, 100, "hero");
    MakeHero(hero);
    Kill(hero, 250);  // worth 300 experience against 100 needed
    EXPECT_EQ(LevelUps(), 1);
    EXPECT_FLOAT_EQ(hero.exp, 200);
    EXPECT_FLOAT_EQ(hero.expNol, 120);
    EXPECT_FLOAT_EQ(hero.GetExpRatio(), 200.0f / 120.0f);
    Kill(hero, 1);  // the next kill raises the next level
    EXPECT_EQ(LevelUps(), 1);
    EXPECT_NEAR(hero.exp, 81.2f, 1e-4);
    EXPECT_FLOAT_EQ(hero.expNol, 140);
    Kill(hero, 1);
    EXPECT_EQ(LevelUps(), 0);
}

// Each reward of 100 is worth 120 experience. The first kill leaves 120 - 100 = 20, the second 20
// + 120 - 120 = 20 again, with the need rising to 120 and then 140.
TEST_F(RewardTest, LevelUpOpensAndPausesOnlyForALivingKiller) {
    Unit& killer = Fighter(0, 100, "killer");
    Kill(killer, 100);
    EXPECT_EQ(eng::Time::timeScale, 0);
    EXPECT_EQ(LevelUps(), 1);
    killer.attributes->hp = 0;
    Kill(killer, 100);
    EXPECT_EQ(LevelUps(), 0);
    EXPECT_NEAR(killer.exp, 20, 1e-3);  // the level is still counted
    EXPECT_FLOAT_EQ(killer.expNol, 140);
}

// A reward of 10 is worth 12 experience, and half as much again makes 18.
TEST_F(RewardTest, ExperiencePerkAddsHalf) {
    Unit& hero = Fighter(0, 100, "hero");
    MakeHero(hero);
    PerkSystem::GetInstance().growthMask = 1;
    Kill(hero, 10);
    EXPECT_FLOAT_EQ(hero.exp, 18);
}

// In this mode a reward of 300 pays 720 stones and no experience. The balance is compared with its
// earlier value, and the toast's wording is looked up in the text table, so neither is fixed here.
TEST_F(RewardTest, SpiritStonesScaleWithTheMode) {
    Unit& hero = Fighter(0, 100, "hero");
    auto data = PlayerData::GetInstance();
    data->gameMode = 1;
    const int before = data->spiritStones;
    Kill(hero, 300, RewardKind::LingShi);
    EXPECT_EQ(data->spiritStones, before + 720);
    EXPECT_FLOAT_EQ(hero.exp, 0);
    EXPECT_NE(toast->text().find(TextTable::GetText("unit_toast_spirit_stones") + "720"),
              std::string::npos);
}

// The fixture resets DisplayObjectManager before each test, so a count of 1 comes from this kill
// alone.
TEST_F(RewardTest, BossKillSpawnsARewardCard) {
    Unit& hero = Fighter(0, 100, "hero");
    MakeHero(hero);
    Kill(hero, 10, RewardKind::Exp, UnitCategory::Boss);
    EXPECT_EQ(DisplayObjectManager::GetInstance().rewardCardCount, 1);
    EXPECT_EQ(DisplayObjectManager::GetInstance().rewardItems.size(), 1u);
}

// The first blow leaves 40 hit points and makes the hero the remembered killer. The fatal one
// names no attacker, so the 12 experience can only come from that memory.
TEST_F(RewardTest, BleedingDeathRewardsTheEarlierKiller) {
    Unit& hero = Fighter(0, 100, "hero");
    Unit& victim = Fighter(1, 50, "victim");
    victim.DealDamage(&hero, 10, kWai, AttackDistance::Short, nullptr, nullptr);
    victim.DealDamage(nullptr, 100, kWai, AttackDistance::None, nullptr, nullptr);
    EXPECT_TRUE(victim.IsDead());
    EXPECT_FLOAT_EQ(hero.exp, 12);
}

TEST_F(RewardTest, DodgedKillingBlowDoesNotMakeAKiller) {
    Unit& hero = Fighter(0, 100, "hero");
    Unit& victim = Fighter(1, 50, "victim");
    victim.attributes->evaBase = 75;
    // Scripted draws make the dodge happen on every run instead of leaving it to chance.
    eng::Random::Script({99, 0});
    victim.DealDamage(&hero, 100, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_EQ(victim.killer.get(), nullptr);
    victim.DealDamage(nullptr, 100, kWai, AttackDistance::None, nullptr, nullptr);
    EXPECT_FLOAT_EQ(hero.exp, 0);
}

TEST_F(RewardTest, KillPerksAreReadyButNoCardSetsThem) {
    Unit& hero = Fighter(0, 100, "hero");
    MakeHero(hero);
    Unit& tiger = Fighter(1, 10, "HuWang");
    PerkSystem::GetInstance().killMask = 1;
    tiger.DealDamage(&hero, 100, kWai, AttackDistance::Short, nullptr, nullptr);
    // Read after the fatal blow, so the difference measured below belongs to NotifyDead alone.
    // Calling that directly saves running the frames until the death notice.
    const int attackBefore = hero.attributes->atkBase;
    tiger.NotifyDead(&hero);
    EXPECT_EQ(hero.attributes->atkBase, attackBefore + 1);
    EXPECT_EQ(toast->text().find(TextTable::GetText("unit_toast_kill_attack")) != std::string::npos,
              true);
}

}  // namespace

namespace {

// This value has no positive counterpart in an int, so negating it is undefined behaviour.
constexpr int kLowest = std::numeric_limits<int>::min();

// An amount past the int range comes back as the lowest int: it deals nothing and is never
// negated (the sanitizers of ./check stop at a negated lowest int).
TEST_F(FightTest, TheLowestIntCountsAsNothingDealt) {
    struct Case {
        const char* name;
        int hudun;
        UnitCategory body;
        float wgPct;   // the target's factor on external hits
        int amount;    // of the DealDamage call; 0: ChangeHp is called instead
        int change;    // of the ChangeHp call
        int spyShift;  // added by a passive to every hit-point change it hears
    };
    // In the passive row the spy returns -10 + (kLowest + 10), which is exactly kLowest without
    // overflowing on the way. The defence rows multiply 2000000000 by 2, and 4000000000 is past
    // the int maximum of 2147483647.
    const Case cases[] = {
        {"change of the lowest int", 0, UnitCategory::Human, 1, 0, kLowest, 0},
        {"tactical change of the lowest int", 0, UnitCategory::Tactical, 1, 0, kLowest, 0},
        {"passive turns a change into the lowest int", 0, UnitCategory::Human, 1, 0, -10,
         kLowest + 10},
        {"defence product past the range", 0, UnitCategory::Human, 2, 2000000000, 0, 0},
        {"the same against a shield", 40, UnitCategory::Human, 2, 2000000000, 0, 0},
        {"a hit of the lowest int", 40, UnitCategory::Human, 1, kLowest, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& attacker = Fighter(0, 100, "attacker");
        // Above zero, so the tactical row cannot pass merely because its cap is 0.
        attacker.attributes->nlBase = 50;
        Unit& target = Fighter(1);
        target.hudun = c.hudun;
        target.attributes->bodyKind = c.body;
        target.wgPct = c.wgPct;
        auto spy = Spy(target, "spy");
        spy->onHpChangeAdd = c.spyShift;
        ClearTexts();
        if (c.amount != 0) {
            EXPECT_EQ(target.DealDamage(&attacker, c.amount, kWai, AttackDistance::Short, nullptr,
                                        nullptr),
                      0);
        } else {
            target.ChangeHp(c.change, &attacker, nullptr, true, kWai, AttackDistance::Short);
        }
        EXPECT_EQ(target.attributes->GetHp(), 100);
        // The shield must not be used up either: 40 stays 40.
        EXPECT_EQ(target.hudun, c.hudun);
        EXPECT_FALSE(target.flashing);
        EXPECT_TRUE(Texts().empty());
        // Removes this row's pair, with one frame for the removal to take effect before the next
        // row builds its own.
        scene.Destroy(&attacker.object());
        scene.Destroy(&target.object());
        Frames(1);
    }
}

}  // namespace
