// The perk pool, learning, the thirty perk cards, the realm titles, the dodge perk and a new
// run, with real units in a running battle.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/balance_config.hpp"
#include "core/core_fixture.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "effects/passive/attack_perk.hpp"
#include "effects/passive/flying_knife_perk.hpp"
#include "effects/passive/inner_power_perk.hpp"
#include "effects/passive/inner_power_perk_b.hpp"
#include "effects/passive/inner_power_perk_c.hpp"
#include "effects/passive/max_hp_perk.hpp"
#include "effects/passive/move_speed_perk.hpp"
#include "effects/passive/speed_perk.hpp"
#include "effects/passive/throw_bjfj_perk.hpp"
#include "effects/passive/throw_fhl_perk.hpp"
#include "effects/passive/throw_pk_perk.hpp"
#include "engine/core/random.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"

namespace {

using Mask = int PerkSystem::*;

// Pairs a mask of the perk system with a name, so a test can walk through the masks and a failure
// can say which one was wrong.
struct NamedMask {
    const char* name;
    Mask mask;
};
// A mask missing from this list would escape the "nothing else was set" checks, so a new mask
// needs an entry here. No card sets innerPower, throwFHL or kill; they are listed to prove that
// they stay 0.
const NamedMask kMasks[] = {
    {"throwPK", &PerkSystem::throwPKMask},
    {"innerPowerC", &PerkSystem::innerPowerCMask},
    {"innerPower", &PerkSystem::innerPowerMask},
    {"flyingKnife", &PerkSystem::flyingKnifeMask},
    {"innerPowerB", &PerkSystem::innerPowerBMask},
    {"attackPerk", &PerkSystem::attackPerkMask},
    {"maxHp", &PerkSystem::maxHpMask},
    {"speed", &PerkSystem::speedMask},
    {"throwBJFJ", &PerkSystem::throwBJFJMask},
    {"throwFHL", &PerkSystem::throwFHLMask},
    {"moveSpeed", &PerkSystem::moveSpeedMask},
    {"spare", &PerkSystem::spareMask},
    {"combat", &PerkSystem::combatMask},
    {"recovery", &PerkSystem::recoveryMask},
    {"growth", &PerkSystem::growthMask},
    {"world", &PerkSystem::worldMask},
    {"kill", &PerkSystem::killMask},
};

// Runs each test in a started battle whose battle unit is the hero, because learning a pool skill
// binds it to that unit. Cards are addressed by their position from 1, pool skills by their index
// from 0.
class PerkOptionsTest : public core_testing::CoreTest {
  protected:
    PerkOptionsTest() : hero(MakeUnit(0, "hero")), battle(StartBattle(&hero)) {}

    // Looked up on every call, so code that follows a ResetInstance sees the new run and not the
    // old one.
    static PerkSystem& Perks() { return PerkSystem::GetInstance(); }
    static std::shared_ptr<Skill> Pool(int i) {
        return Perks().GetSkillPool()[static_cast<std::size_t>(i)];
    }
    // Picks the card at a position of the perk layout's list.
    static std::shared_ptr<PerkOption> Pick(int number) {
        // Positions count from 1 and the key list from 0: Pick(25) makes the card of key 24.
        auto card = PerkSystem::CreateSkillOption(
            PerkSystem::OptionKeys()[static_cast<std::size_t>(number - 1)]);
        // Choosing is what applies the card. A caller may drop the result: cards 16 and 25 remain
        // reachable through repeatOption and dodgeOption, which are set by the choice.
        card->Choose();
        return card;
    }
    // Compares objects, not kinds, so a perk of the same kind from an earlier run's pool does not
    // count.
    bool HeroHolds(const std::shared_ptr<Skill>& s) const {
        for (const auto& p : hero.psvSkills)
            if (p == s) return true;
        return false;
    }

    // Must be declared before battle: members are initialised in declaration order, and
    // StartBattle takes the hero's address.
    Unit& hero;
    BattleController& battle;
};

// The order is part of the contract, since the cards' expected skills and the other tests name a
// pool skill by its index alone.
TEST_F(PerkOptionsTest, ThePoolHoldsOneOfEachPerkInItsOrder) {
    const auto& pool = Perks().GetSkillPool();
    ASSERT_EQ(pool.size(), 11u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ThrowBJFJPerk>(pool[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<SpeedPerk>(pool[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ThrowPKPerk>(pool[2]));
    EXPECT_TRUE(std::dynamic_pointer_cast<FlyingKnifePerk>(pool[3]));
    EXPECT_TRUE(std::dynamic_pointer_cast<MoveSpeedPerk>(pool[4]));
    EXPECT_TRUE(std::dynamic_pointer_cast<InnerPowerPerk>(pool[5]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ThrowFHLPerk>(pool[6]));
    EXPECT_TRUE(std::dynamic_pointer_cast<InnerPowerPerkC>(pool[7]));
    EXPECT_TRUE(std::dynamic_pointer_cast<InnerPowerPerkB>(pool[8]));
    EXPECT_TRUE(std::dynamic_pointer_cast<AttackPerk>(pool[9]));
    EXPECT_TRUE(std::dynamic_pointer_cast<MaxHpPerk>(pool[10]));
    for (const auto& s : pool) EXPECT_EQ(s->level, 1);
    // Asking again gives the same objects.
    EXPECT_EQ(Perks().GetSkillPool()[4], pool[4]);
}

// The first learning binds the skill to the hero and leaves it at level 1; a further one only
// raises the level, adding no second entry to either list. A null skill is ignored.
TEST_F(PerkOptionsTest, APoolSkillLearnedTwiceIsAtLevelTwoAndListedOnce) {
    auto knives = Pool(3);
    Perks().LearnSkill(knives);
    EXPECT_TRUE(HeroHolds(knives));
    EXPECT_EQ(knives->owner.get(), &hero);
    EXPECT_EQ(knives->level, 1);
    Perks().LearnSkill(knives);
    EXPECT_EQ(knives->level, 2);
    ASSERT_EQ(Perks().learnedSkills.size(), 1u);
    EXPECT_EQ(Perks().learnedSkills[0], knives);
    EXPECT_EQ(hero.psvSkills.size(), 1u);
    Perks().LearnSkill(nullptr);
    EXPECT_EQ(Perks().learnedSkills.size(), 1u);
}

TEST_F(PerkOptionsTest, WithoutABattleUnitNothingIsLearned) {
    // Without this unit there is nobody to bind to. The second call must not count as a repeat
    // either, so the level stays at 1.
    battle.btlUnit.reset();
    auto blades = Pool(0);
    Perks().LearnSkill(blades);
    Perks().LearnSkill(blades);
    EXPECT_TRUE(Perks().learnedSkills.empty());
    EXPECT_EQ(blades->level, 1);
    EXPECT_FALSE(blades->owner);
}

// Picks every card in a fresh run and compares all its effects with one row of the table: the bit
// it sets, the pool skill it teaches, its icon and whether it registers itself as the repeatable
// or the dodge card.
TEST_F(PerkOptionsTest, EachCardSetsOnlyItsBitAndLearnsItsPoolSkill) {
    struct Row {
        const char* mask;
        // A pool of -1 means that the card teaches nothing and only sets its bit; icon is an index
        // into imagesHKS.
        int bit, pool, icon;
    };
    // In the order the perk layout asks for them.
    const Row rows[PerkSystem::kOptionCount] = {
        {"spare", 1, -1, 3},      {"spare", 2, -1, 2},      {"combat", 1, -1, 16},
        {"recovery", 1, -1, 18},  {"recovery", 2, -1, 19},  {"growth", 1, -1, 14},
        {"growth", 2, -1, 13},    {"growth", 4, -1, 15},    {"growth", 8, -1, 12},
        {"growth", 16, -1, 0},    {"combat", 2, -1, 4},     {"combat", 4, -1, 11},
        {"throwPK", 1, 2, 7},     {"throwPK", 2, 2, 7},     {"innerPowerB", 1, 8, 9},
        {"throwBJFJ", 1, 0, 10},  {"throwBJFJ", 2, 0, 10},  {"innerPowerB", 2, 8, 9},
        {"innerPowerC", 1, 7, 5}, {"innerPowerC", 2, 7, 5}, {"flyingKnife", 1, 3, 1},
        {"flyingKnife", 2, 3, 1}, {"attackPerk", 1, 9, 6},  {"maxHp", 1, 10, 20},
        {"speed", 1, 1, 17},      {"speed", 2, 1, 17},      {"moveSpeed", 1, 4, 8},
        {"moveSpeed", 2, 4, 8},   {"world", 1, -1, 21},     {"world", 2, -1, 22},
    };
    auto& library = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
    // Each entry names its own index, so the icon text shows which slot was read. The other image
    // list holds one word throughout, so an icon taken from there fails the comparison. The
    // highest icon is 22, hence 23 entries.
    for (int i = 0; i < 23; ++i) library.imagesHKS.push_back("hks" + std::to_string(i));
    library.images.assign(28, "perk");
    TextTable::languageIndex = 1;
    std::set<std::string> titles;
    for (int n = 1; n <= PerkSystem::kOptionCount; ++n) {
        const Row& row = rows[n - 1];
        SCOPED_TRACE("card " + std::to_string(n));
        // Clears the bits, the learned list and the pool levels of the card before; otherwise card
        // 14 would find throwPK at 1 and its skill already learned.
        PerkSystem::ResetInstance();
        auto card = Pick(n);
        EXPECT_FALSE(card->title.empty());
        titles.insert(card->title);
        EXPECT_EQ(card->icon, "hks" + std::to_string(row.icon));
        // For card 8 the growth mask must be exactly 4 and every other mask 0. In the expression
        // below, m.mask is resolved first, then applied to the perk system.
        for (const NamedMask& m : kMasks)
            EXPECT_EQ(Perks().*m.mask, std::string(m.name) == row.mask ? row.bit : 0) << m.name;
        if (row.pool < 0) {
            EXPECT_EQ(card->skill, nullptr);
            EXPECT_TRUE(Perks().learnedSkills.empty());
        } else {
            EXPECT_EQ(card->skill, Pool(row.pool));
            ASSERT_EQ(Perks().learnedSkills.size(), 1u);
            EXPECT_EQ(Perks().learnedSkills[0], Pool(row.pool));
            EXPECT_TRUE(HeroHolds(Pool(row.pool)));
            EXPECT_EQ(Pool(row.pool)->level, 1);
        }
        EXPECT_EQ(card->repeatable, n == 16);
        // Both equalities must hold for their one card and fail for the other 29, so no other card
        // may take over these slots.
        EXPECT_EQ(Perks().repeatOption == card, n == 16);
        EXPECT_EQ(Perks().dodgeOption == card, n == 25);
    }
    // The set merges equal titles, so any two cards sharing one would bring the size below 30.
    EXPECT_EQ(titles.size(), 30u);  // every card has a title of its own
    TextTable::languageIndex = 0;
    titles.clear();
    // The titles are read again in the other language. The cards are only created here, not
    // chosen, as the title is there from creation.
    for (std::string_view key : PerkSystem::OptionKeys())
        titles.insert(PerkSystem::CreateSkillOption(key)->title);
    EXPECT_EQ(titles.size(), 30u);
    EXPECT_EQ(titles.count(""), 0u);
    std::set<std::string_view> keys(PerkSystem::OptionKeys().begin(),
                                    PerkSystem::OptionKeys().end());
    EXPECT_EQ(keys.size(), 30u);
}

// Cards 21 and 22 set bits 1 and 2 of the same mask, giving 3, and both teach pool skill 3, so the
// second pick counts as a repeated learning.
TEST_F(PerkOptionsTest, TheSecondCardOfAPairRaisesItsSkill) {
    Pick(21);
    Pick(22);
    EXPECT_EQ(Perks().flyingKnifeMask, 3);
    EXPECT_EQ(Pool(3)->level, 2);
    EXPECT_EQ(Perks().learnedSkills.size(), 1u);
}

TEST_F(PerkOptionsTest, TheRepeatableCardCountsItsPicks) {
    // Key 15 is card 16. Creating it leaves the count at 0; each Choose then adds countStep.
    auto card = PerkSystem::CreateSkillOption(PerkSystem::OptionKeys()[15]);
    EXPECT_TRUE(card->repeatable);
    EXPECT_EQ(card->countStep, 1);
    EXPECT_EQ(card->count, 0);
    card->Choose();
    EXPECT_EQ(Perks().throwBJFJMask, 1);
    EXPECT_EQ(card->count, 1);
    EXPECT_EQ(Pool(0)->level, 1);
    card->Choose();
    // Setting a bit that is already set changes nothing, so the repeat shows in the count and the
    // skill's level, not in the mask.
    EXPECT_EQ(Perks().throwBJFJMask, 1);
    EXPECT_EQ(card->count, 2);
    EXPECT_EQ(Pool(0)->level, 2);
    EXPECT_EQ(Perks().repeatOption, card);
    EXPECT_EQ(Perks().learnedSkills.size(), 1u);
}

TEST_F(PerkOptionsTest, AnUnknownKeyGivesAnInertCard) {
    auto card = PerkSystem::CreateSkillOption("no_such_card");
    EXPECT_TRUE(card->title.empty());
    EXPECT_TRUE(card->icon.empty());
    EXPECT_EQ(card->skill, nullptr);
    // With no callback attached, Choose below must check for one before calling it.
    EXPECT_FALSE(card->onChosen);
    EXPECT_FALSE(card->repeatable);
    card->Choose();
    for (const NamedMask& m : kMasks) EXPECT_EQ(Perks().*m.mask, 0) << m.name;
    EXPECT_TRUE(Perks().learnedSkills.empty());
    EXPECT_EQ(Perks().repeatOption, nullptr);
    EXPECT_EQ(Perks().dodgeOption, nullptr);
}

TEST_F(PerkOptionsTest, ACardActsOnThePerkSystemOfThePickAndHoldsItselfWeakly) {
    auto card = PerkSystem::CreateSkillOption(PerkSystem::OptionKeys()[0]);
    // The instance changes between making the card and choosing it. A card that kept hold of the
    // perk system it was made under would leave the new spareMask at 0.
    PerkSystem::ResetInstance();
    card->Choose();
    EXPECT_EQ(Perks().spareMask, 1);

    // These two cards store themselves in the perk system when chosen, so their callbacks need a
    // way back to the card. If that were a shared pointer, card and callback would keep each other
    // alive and the weak pointers would not expire once the temporary is gone.
    std::weak_ptr<PerkOption> repeat = PerkSystem::CreateSkillOption(PerkSystem::OptionKeys()[15]);
    std::weak_ptr<PerkOption> dodge = PerkSystem::CreateSkillOption(PerkSystem::OptionKeys()[24]);
    EXPECT_TRUE(repeat.expired());
    EXPECT_TRUE(dodge.expired());
}

TEST_F(PerkOptionsTest, TheBattleUnitsDodgeAdvancesTheDodgeCardsSkill) {
    Unit& ally = MakeUnit(0, "ally");
    Unit& bandit = MakeUnit(1, "bandit");
    hero.attributes->evaBase = 75;
    ally.attributes->evaBase = 75;
    auto speed = std::dynamic_pointer_cast<SpeedPerk>(Pool(1));
    // Every roll of the hit comes out at 0: no critical hit, and the target dodges.
    auto dodge = [&bandit](Unit& target) {
        // The 0 rolls fall under the dodge base of 75, and a dodged hit deals 0 damage.
        eng::Random::Script({0, 0, 0, 0, 0, 0});
        EXPECT_EQ(target.DealDamage(&bandit, 10, DamageFlags::WaiGong, AttackDistance::Short,
                                    nullptr, nullptr),
                  0);
        // Unused scripted values would otherwise feed later random draws.
        eng::Random::ClearScript();
    };

    // The second dodge card sets bit 2 only: no dodge reaction.
    Pick(26);
    // No frames run in this test, so from here on only a dodge reaction can move the value.
    const float start = speed->elapsed;
    dodge(hero);
    EXPECT_FLOAT_EQ(speed->elapsed, start);

    Pick(25);
    // Both dodge cards teach pool skill 1, but card 25 is the one that registers as dodgeOption,
    // and the reaction goes through it.
    ASSERT_EQ(Perks().dodgeOption->skill, speed);
    dodge(hero);
    EXPECT_FLOAT_EQ(speed->elapsed, start + 0.9f);
    // Another unit's dodge is not the battle unit's.
    dodge(ally);
    EXPECT_FLOAT_EQ(speed->elapsed, start + 0.9f);
    dodge(hero);
    dodge(hero);
    // Three dodges by the hero since card 25 make 3 * 0.9 = 2.7; the ally's dodge and the one
    // before the card add nothing.
    EXPECT_FLOAT_EQ(speed->elapsed, start + 2.7f);
}

// Puts something in each place a run keeps state: the repeat and dodge slots, several masks, the
// learned list, the realm and the two tick lengths. The reset must clear them all.
TEST_F(PerkOptionsTest, ANewRunStartsFromNothing) {
    Pick(16);
    Pick(25);
    Pick(29);
    Perks().realmIndex = 7;
    // Keeps the old perk alive past the reset, so the new one cannot land at the same address and
    // make the inequality below fail by chance.
    auto oldBlades = Pool(0);
    BalanceConfig::externalTick = 0.6f * BalanceConfig::gameSpeed;
    BalanceConfig::innerTick = 0.6f * BalanceConfig::gameSpeed;
    // Confirms that the ticks really moved, 0.6 * 1.8 = 1.08, before the reset is expected to
    // bring back 1.8.
    ASSERT_FLOAT_EQ(BalanceConfig::externalTick, 1.08f);

    PerkSystem::ResetInstance();
    for (const NamedMask& m : kMasks) EXPECT_EQ(Perks().*m.mask, 0) << m.name;
    EXPECT_EQ(Perks().realmIndex, 0);
    EXPECT_EQ(Perks().repeatOption, nullptr);
    EXPECT_EQ(Perks().dodgeOption, nullptr);
    EXPECT_TRUE(Perks().learnedSkills.empty());
    EXPECT_NE(Pool(0), oldBlades);
    EXPECT_EQ(Pool(0)->level, 1);
    EXPECT_FLOAT_EQ(BalanceConfig::externalTick, 1.8f);
    EXPECT_FLOAT_EQ(BalanceConfig::innerTick, 1.8f);
}

// An index outside 0 to 11 takes the nearest title: 12 reads as 11 and -1 as 0. From 11 upward the
// realm counts as the highest.
TEST_F(PerkOptionsTest, RealmTitlesStayWithinTheTwelve) {
    TextTable::languageIndex = 1;
    struct Case {
        int index;
        const char* key;
        bool max;
    } cases[] = {{0, "perk_realm_0", false},   {5, "perk_realm_5", false},
                 {10, "perk_realm_10", false}, {11, "perk_realm_11", true},
                 {12, "perk_realm_11", true},  {-1, "perk_realm_0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Perks().realmIndex = c.index;
        EXPECT_EQ(Perks().GetRealmName(), TextTable::GetText(c.key));
        EXPECT_EQ(Perks().IsMaxRealm(), c.max);
    }
    std::set<std::string> names;
    for (std::string_view key : Perks().realmTitleKeys)
        for (int language : {0, 1}) {
            // An entry holds one text per language, so both are checked without switching
            // languageIndex.
            const std::string& text = TextTable::GetEntry(key)[static_cast<std::size_t>(language)];
            EXPECT_FALSE(text.empty()) << key;
            names.insert(text);
        }
    // 12 titles in 2 languages give 24 texts, and none may repeat, even across the languages.
    EXPECT_EQ(names.size(), 24u);
}

}  // namespace
