// The battle's choice and end panels as the battle scene ships them: the level-up cards, the
// skill option list and its description, the result panel with the victory reward, and the
// passive skill strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/battle_controller.hpp"
#include "battle/ui/hks_des_layout.hpp"
#include "battle/ui/hks_layout.hpp"
#include "battle/ui/lv_up_layout.hpp"
#include "battle/ui/sk_layout.hpp"
#include "battle/ui/slmt_layout.hpp"
#include "battle_fixture.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/data_file_store.hpp"
#include "core/display_object_manager.hpp"
#include "core/game_state.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "effects/passive/passive_skill.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"
#include "skills/skill.hpp"

namespace {

using battle_testing::BattleTest;
using eng::Key;

// Loads the shipped battle scene and works its panels through the same calls that clicks and keys
// reach. The level-up and option layouts deal indices into order arrays (skillOrder, bonusOrder,
// optionOrder), and a choice goes through those arrays, so tests overwrite them after Open() to
// fix the deal. Perks, player data, rewards and the open panel count are shared across objects, so
// the fixture resets what a battle leaves behind. SetUp() must have loaded the scene before a
// panel pointer is used.
class LayoutsTest : public BattleTest {
  protected:
    // A void method because ASSERT_* returns from the function it stands in, which a constructor
    // does not allow. Tests call it again after clearing the scene, and that refreshes the cached
    // pointers, which would otherwise point into the old scene.
    void LoadBattle() {
        // Reward items from an earlier battle would otherwise be listed and counted by this one.
        DisplayObjectManager::ResetInstance();
        scene.Load("battle");
        bc = BattleController::instance;
        ASSERT_NE(bc, nullptr);
        // The controller holds these panels under a more general type; a null result here means
        // the scene wired a different component to the slot.
        lv = dynamic_cast<LvUpLayout*>(bc->lvUpLayout.get());
        hks = dynamic_cast<HKSLayout*>(bc->hksLayout.get());
        des = dynamic_cast<HKSDesLayout*>(bc->hksDesLayout.get());
        result = bc->slmtLayout.get();
        ASSERT_TRUE(lv && hks && des && result);
        eng::Object* strip = scene.Find("Battle/Canvas/Hud/SkillStrip");
        ASSERT_NE(strip, nullptr);
        sk = strip->GetComponent<SkLayout>();
        ASSERT_NE(sk, nullptr);
        Frames(1);
    }
    void SetUp() override {
        // Comes before the load, so the battle already finds the first guide marked as seen when
        // it starts.
        battle_testing::FirstGuideSeen();
        LoadBattle();
    }
    ~LayoutsTest() override {
        DisplayObjectManager::ResetInstance();
        // The callback is static and outlives the scene whose result panel it shows, so it is
        // cleared with the fixture.
        DisplayObjectManager::showReward = nullptr;
    }

    Unit& hero() { return *bc->btlUnit.get(); }
    UnitAttributes& record() { return *hero().attributes; }
    // Asks for the whole chain of parents, so a part that is active itself still counts as hidden
    // while its panel is closed. Null counts as hidden too.
    static bool Shown(const eng::Component* c) { return c && c->object().activeInHierarchy(); }
    static bool Shown(eng::Object* o) { return o && o->activeInHierarchy(); }
    // The key is released with a frame of its own, so pressing the same key again is seen as a new
    // press.
    void Press(Key k) {
        eng::Input::InjectKey(k, true);
        eng::Input::NewFrame();
        Frames(1);
        eng::Input::InjectKey(k, false);
        eng::Input::NewFrame();
        Frames(1);
    }
    eng::Object* Card(int k) { return lv->contentTr->Child(std::size_t(k)); }
    eng::Object* View(int k) { return hks->contentTr->Child(std::size_t(k)); }
    // The child must exist and carry a UiText; a missing one is a null dereference, not a failed
    // expectation.
    static std::string TextIn(eng::Object* view, const char* child) {
        eng::Object* part = view->FindChild(child);
        return part->GetComponent<eng::UiText>()->text();
    }
    // Marks the first skills of the pool as learned by writing the list directly, without
    // LearnSkill(), so the unit itself gains nothing. The pool must hold at least count skills.
    void FillPool(int count) {
        auto& perks = PerkSystem::GetInstance();
        const auto& pool = perks.GetSkillPool();
        for (int i = 0; i < count; ++i) perks.learnedSkills.push_back(pool[std::size_t(i)]);
    }

    BattleController* bc = nullptr;
    LvUpLayout* lv = nullptr;
    HKSLayout* hks = nullptr;
    HKSDesLayout* des = nullptr;
    SlmtLayout* result = nullptr;
    SkLayout* sk = nullptr;
};

// ---------------------------------------------------------------- content

TEST_F(LayoutsTest, EveryTextIconAndTemplateThePanelsNameIsShipped) {
    for (const char* key :
         {"lvup_separator", "lvup_percent", "lvup_level_prefix", "lvup_upgrade_tag",
          HKSLayout::kNewFormatKey, HKSLayout::kOwnedFormatKey, "slmt_failure",
          SlmtLayout::kSaveFailedKey, SkLayout::kLevelPrefixKey})
        EXPECT_TRUE(TextTable::HasKey(key)) << key;
    std::vector<std::string> chinese = {LvUpLayout::kUpgradeWord, HKSDesLayout::kTipText,
                                        SlmtLayout::kSuccessText};
    for (const AttributeBonus& b : LvUpLayout::BonusTable()) chinese.push_back(b.key);
    for (const char* t : SlmtLayout::kVictoryTexts) chinese.push_back(t);
    for (const char* t : SlmtLayout::kStaticTexts) chinese.push_back(t);
    for (const std::string& t : chinese) EXPECT_TRUE(TextTable::HasTranslation(t)) << t;
    // One icon per bonus row; the rate rows carry the per-cent sign.
    ASSERT_EQ(lv->images.size(), std::size_t(LvUpLayout::kBonusCount));
    EXPECT_EQ(LvUpLayout::BonusLabel(LvUpLayout::BonusTable()[5]).back(), '%');
    EXPECT_NE(LvUpLayout::BonusLabel(LvUpLayout::BonusTable()[0]).back(), '%');
    // Every perk skill and option brings a picture that is shipped.
    for (const auto& skill : PerkSystem::GetInstance().GetSkillPool())
        EXPECT_TRUE(skill->icon.empty() || eng::Assets::Exists("sprites", skill->icon, ".svg"))
            << skill->icon;
    EXPECT_FALSE(des->hksPrab.empty());
    EXPECT_FALSE(result->rwItemPrb.empty());
    for (const std::string& t : {des->hksPrab.name, result->rwItemPrb.name}) {
        // Instantiating proves that the name resolves to a template, and the Icon child is the
        // part looked for in the copy.
        eng::Object* copy = scene.Instantiate(t);
        EXPECT_NE(copy->FindChild("Icon"), nullptr) << t;
        scene.Destroy(copy);
    }
}

// ---------------------------------------------------------------- level-up

TEST_F(LayoutsTest, LevelUpCardsNeverRepeatAndEveryBonusShowsItsOwnIcon) {
    // The rate bonuses go first, so the icons are checked after a removal too.
    record().AddDodgeBonus(70 - record().GetDodgeRate());
    // The deal is random, so many seeds are tried; seeding by the loop number makes a failure
    // repeatable from the seed in the message.
    for (int seed = 1; seed <= 150; ++seed) {
        eng::Random::Seed(std::uint64_t(seed));
        lv->Open(true);
        std::set<int> bonusRows, skills;
        int shownCards = 0;
        for (int k = 0; k < LvUpLayout::kCardCount; ++k) {
            eng::Object* card = Card(k);
            // Kind 1 is a skill card and takes its index from skillOrder; otherwise the card is a
            // bonus and takes it from bonusOrder.
            if (lv->cardKinds[std::size_t(k)] == 1) {
                skills.insert(lv->skillOrder[std::size_t(k)]);
                EXPECT_FALSE(Shown(card->FindChild(LvUpLayout::kBonusMarkerChild)));
            } else {
                const AttributeBonus& b = lv->bonuses[std::size_t(lv->bonusOrder[std::size_t(k)])];
                // The index into lv->bonuses is not the row: once dodge (row 5) is removed, later
                // entries move down by one, so crit at row 6 sits at index 5. The icon must be
                // found by the key's row in the full table.
                const int row = LvUpLayout::RowOf(b.key);
                bonusRows.insert(row);
                EXPECT_EQ(card->FindChild("Icon")->GetComponent<eng::UiImage>()->sprite(),
                          lv->images[std::size_t(row)]);
                EXPECT_EQ(TextIn(card, LvUpLayout::kBonusLabelChild), LvUpLayout::BonusLabel(b));
                EXPECT_NE(row, 5);  // dodge at 70 is gone
                EXPECT_TRUE(Shown(card->FindChild(LvUpLayout::kBonusMarkerChild)));
            }
            ++shownCards;
        }
        // Sets drop duplicates, so the two sizes add up to the number of cards only when no bonus
        // and no skill was dealt twice.
        EXPECT_EQ(int(bonusRows.size() + skills.size()), shownCards) << "seed " << seed;
        lv->Close();
    }
    // Thirteen rows less the dodge row. The removal happens once and is not repeated by the 150
    // showings.
    EXPECT_EQ(lv->bonuses.size(), 12u);
}

// The limits are 70 for dodge and 100 for crit. The first showing is one point below each, at 69
// and 99, and the second exactly on them, which pins the comparison to "at or above".
TEST_F(LayoutsTest, DodgeAndCritBonusesGoAtTheirLimitsOnly) {
    auto has = [&](const char* key) {
        return std::any_of(lv->bonuses.begin(), lv->bonuses.end(),
                           [&](const AttributeBonus& b) { return b.key == key; });
    };
    record().AddDodgeBonus(69 - record().GetDodgeRate());
    record().AddCritRateBonus(99 - record().GetCritRate());
    // The offer is trimmed when the layout opens, so it must be opened before the list is looked
    // at.
    lv->Open(true);
    lv->Close();
    EXPECT_TRUE(has("闪避率"));
    EXPECT_TRUE(has("暴击率"));
    record().AddDodgeBonus(1);
    record().AddCritRateBonus(1);
    lv->Open(true);
    lv->Close();
    EXPECT_FALSE(has("闪避率"));
    EXPECT_FALSE(has("暴击率"));
    EXPECT_TRUE(lv->dodgeBonusRemoved && lv->critBonusRemoved);
    // Dodge falls back to 40, well under the limit, but the row stays away because its removal is
    // remembered and the list is not rebuilt.
    record().AddDodgeBonus(-30);  // for the rest of the battle
    lv->Open(true);
    lv->Close();
    EXPECT_FALSE(has("闪避率"));
    // Thirteen rows less dodge and crit.
    EXPECT_EQ(lv->bonuses.size(), 11u);
}

TEST_F(LayoutsTest, EachBonusRowActsOnTheBattleUnit) {
    Unit& u = hero();
    UnitAttributes& r = record();
    struct Case {
        int row;
        std::function<int()> read;
        // Used where the gain depends on the unit's other values, so a fixed number would tie the
        // test to them.
        int rise;  // -1: only that it rises
    };
    // Rows 8, 9 and 12 are left out here because healing and shields depend on how full the unit
    // is; they follow below with values set by hand.
    const std::vector<Case> plain = {
        {0, [&] { return u.GetAttack(); }, -1},
        {1, [&] { return r.GetExternalDefence(); }, -1},
        {2, [&] { return r.GetInnerPower(); }, -1},
        {3, [&] { return r.GetMaxHp(); }, -1},
        {4, [&] { return r.regenBonus; }, 2},
        {5, [&] { return r.GetDodgeRate(); }, 5},
        {6, [&] { return r.GetCritRate(); }, 5},
        {7, [&] { return r.GetCritDamage(); }, 20},
        {10, [&] { return r.GetInnerDefence(); }, -1},
        {11, [&] { return r.GetAttackSpeed(); }, -1},
    };
    const auto& table = LvUpLayout::BonusTable();
    for (const Case& c : plain) {
        // Read right before the bonus, since the earlier rows have already changed the same unit
        // and may feed into this value.
        const int before = c.read();
        LvUpLayout::ApplyBonus(table[std::size_t(c.row)], u);
        if (c.rise < 0)
            EXPECT_GT(c.read(), before) << "row " << c.row + 1;
        else
            EXPECT_EQ(c.read(), before + c.rise) << "row " << c.row + 1;
    }
    // Healing: nothing at full hit points, 100 below.
    const int full = r.GetMaxHp();
    r.hp = full;
    LvUpLayout::ApplyBonus(table[8], u);
    EXPECT_EQ(r.GetHp(), full);
    // 150 below the maximum leaves room for the whole heal: full - 150 + 100 = full - 50.
    r.hp = full - 150;
    LvUpLayout::ApplyBonus(table[8], u);
    EXPECT_EQ(r.GetHp(), full - 50);
    // Shield: + 200 capped at the maximum; at full nothing changes.
    const int maxShield = r.GetMaxShield();
    ASSERT_GT(maxShield, 0);
    // 50 short of the maximum, so adding 200 would overshoot by 150 if it were not capped. The
    // max() keeps the start at zero or more for a hero with a small shield.
    u.hudun = std::max(0, maxShield - 50);
    LvUpLayout::ApplyBonus(table[9], u);
    EXPECT_EQ(u.hudun, maxShield);
    LvUpLayout::ApplyBonus(table[9], u);
    EXPECT_EQ(u.hudun, maxShield);
    // Max shield: the shield rises first, so a full shield stays at the old maximum.
    LvUpLayout::ApplyBonus(table[12], u);
    // The order matters: the 50 is added to the shield while the old maximum still caps it, and
    // the maximum grows afterwards. The other way round, the shield would end at maxShield + 50.
    EXPECT_EQ(u.hudun, maxShield);
    EXPECT_EQ(r.GetMaxShield(), maxShield + 50);
}

// The first tap on a card selects and enlarges it, a tap on another card moves the selection, and
// a second tap on the selected card chooses it. Choosing closes the layout and clears the
// selection to -1, so the next deal starts with no card enlarged.
TEST_F(LayoutsTest, TwoTapsOrANumberKeyChooseACard) {
    lv->Open(true);
    lv->OnCardClicked(2);
    EXPECT_FLOAT_EQ(Card(2)->transform().localScale().x, LvUpLayout::kSelectedScale);
    lv->OnCardClicked(1);
    EXPECT_FLOAT_EQ(Card(2)->transform().localScale().x, LvUpLayout::kRestScale);
    EXPECT_FLOAT_EQ(Card(1)->transform().localScale().x, LvUpLayout::kSelectedScale);
    EXPECT_TRUE(Shown(lv));
    lv->OnCardClicked(1);
    EXPECT_FALSE(Shown(lv));
    EXPECT_EQ(lv->selectedCard, -1);
    EXPECT_FLOAT_EQ(Card(1)->transform().localScale().x, LvUpLayout::kRestScale);
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);

    // Key k picks card k - 1: that card is the dodge bonus, the others heal a full unit.
    auto index = [&](const char* key) {
        // Looks the key up in the current offer, not in the full table, because bonusOrder holds
        // positions in the offer.
        for (std::size_t i = 0; i < lv->bonuses.size(); ++i)
            if (lv->bonuses[i].key == key) return int(i);
        return -1;
    };
    const Key keys[4] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4};
    for (int k = 0; k < 4; ++k) {
        lv->Open(true);
        // Overwrites the random deal after Open(), which would otherwise deal over it. Kind 0
        // makes all four cards bonuses.
        lv->cardKinds = {0, 0, 0, 0};
        lv->bonusOrder = {index("疗伤"), index("疗伤"), index("疗伤"), index("疗伤")};
        // With three cards that change nothing on a full unit, a rise of 5 can come only from the
        // card at place k.
        lv->bonusOrder[std::size_t(k)] = index("闪避率");
        const int dodge = record().GetDodgeRate();
        Press(keys[k]);
        EXPECT_FALSE(Shown(lv)) << "key " << k + 1;
        EXPECT_EQ(record().GetDodgeRate(), dodge + 5) << "key " << k + 1;
    }
}

// A number key belongs to the layout with the highest open index. Both halves stack two layouts:
// first one that ignores the key above the cards, then the cards above another list that also
// reads it.
TEST_F(LayoutsTest, OnlyTheTopLayoutReadsTheNumberKeys) {
    lv->Open(true);
    bc->OpenBufferLayout();
    Press(Key::Num1);
    EXPECT_TRUE(Shown(lv));  // the buffer panel is on top
    bc->bufferLayout->Close();
    // The option list under the level-up cards does not take the press that closed them.
    lv->Close();
    hks->Open(true);
    // Opened second, so the cards are on top and take the first press.
    lv->Open(true);
    const std::size_t options = hks->options->size();
    Press(Key::Num1);
    EXPECT_FALSE(Shown(lv));
    // Closing the cards makes the option list the top within the same frame. If it read the key
    // then, one press would make two choices and the player would miss the second.
    EXPECT_TRUE(Shown(hks));
    EXPECT_EQ(hks->options->size(), options);
    Press(Key::Num1);
    EXPECT_FALSE(Shown(hks));
}

// The label already shows level 2 at the first showing. The second half covers a skill card for a
// skill the unit owns, whose text must describe the level it would gain.
TEST_F(LayoutsTest, TheFirstLevelUpShowsLevelTwoAndAnOwnedSkillItsNextLevel) {
    lv->Open(true);
    EXPECT_EQ(bc->textLv->text(), TextTable::GetText("lvup_level_prefix") + "2");
    lv->Close();
    // A skill the unit owns: the upgrade tag and the next level's description; choosing it
    // raises the level.
    std::shared_ptr<Skill> skill = PerkSystem::GetInstance().GetSkillPool()[0];
    PerkSystem::GetInstance().LearnSkill(skill);
    // Taken after learning, since the card is expected to show level + 1 relative to this value.
    const int level = skill->level;
    int card = -1;
    // Tries seeds until the learned skill turns up among the four cards. The layout is closed
    // after a miss but left open on a hit, because ChooseCard() below needs that very deal.
    for (int seed = 1; seed < 300 && card < 0; ++seed) {
        eng::Random::Seed(std::uint64_t(seed));
        lv->Open(true);
        for (int k = 0; k < 4; ++k)
            if (lv->cardKinds[std::size_t(k)] == 1 &&
                PerkSystem::GetInstance().skillPool[std::size_t(lv->skillOrder[std::size_t(k)])] ==
                    skill)
                card = k;
        if (card < 0) lv->Close();
    }
    ASSERT_GE(card, 0);
    const std::string description = TextIn(Card(card), LvUpLayout::kDescriptionChild);
    // Searched for as a part of the text, since the upgrade tag shares the same label.
    EXPECT_NE(description.find(skill->GetDescription(level + 1)), std::string::npos);
    EXPECT_NE(description.find(TextTable::Translate(LvUpLayout::kUpgradeWord)), std::string::npos);
    lv->ChooseCard(card);
    EXPECT_EQ(skill->level, level + 1);
}

// When the unit's skill slots are full, new skills can no longer be offered. Opening the cards
// then cuts the pool in PerkSystem down to the learned ones, so what remains can only raise a
// level.
TEST_F(LayoutsTest, AFullSetOfSkillsPrunesTheSharedPool) {
    FillPool(BalanceConfig::skillSlots);
    lv->Open(true);
    const auto& pool = PerkSystem::GetInstance().skillPool;
    // The pool itself is trimmed, not a copy, so other users of PerkSystem see the shorter list as
    // well.
    EXPECT_TRUE(lv->skillsPruned);
    EXPECT_EQ(int(pool.size()), BalanceConfig::skillSlots);
    for (const auto& s : pool)
        EXPECT_NE(std::find(PerkSystem::GetInstance().learnedSkills.begin(),
                            PerkSystem::GetInstance().learnedSkills.end(), s),
                  PerkSystem::GetInstance().learnedSkills.end());
}

// ---------------------------------------------------------------- options

TEST_F(LayoutsTest, TheOptionListIsBuiltOnceAndEachShowingRaisesTheRealm) {
    // The list is there before the first showing.
    ASSERT_TRUE(hks->options.has_value());
    EXPECT_EQ(hks->options->size(), 30u);
    const auto first = (*hks->options)[0];
    // Building again must do nothing; a rebuild would bring back options already chosen and
    // replace the shared entries. Comparing the first pointer catches a rebuild that ends with the
    // same size.
    hks->BuildOptionList();
    EXPECT_EQ(hks->options->size(), 30u);
    EXPECT_EQ((*hks->options)[0], first);
    const int realm = PerkSystem::GetInstance().realmIndex;
    // The realm rises on Open() even when the player closes the list without choosing, so three
    // showings add exactly three.
    for (int i = 0; i < 3; ++i) {
        hks->Open(true);
        hks->Close();
    }
    EXPECT_EQ(PerkSystem::GetInstance().realmIndex, realm + 3);
    des->Open(true);
    EXPECT_EQ(des->text->text(), PerkSystem::GetInstance().GetRealmName());
}

// With the slots full, options for skills not learned go, while options that carry no skill stay
// on offer. These are counted before and after, so that pruning too much is noticed too.
TEST_F(LayoutsTest, PruningKeepsPerksAndLearnedSkills) {
    const auto skillLess = std::count_if(hks->options->begin(), hks->options->end(),
                                         [](const auto& o) { return !o->skill; });
    FillPool(BalanceConfig::skillSlots);
    hks->Open(true);
    EXPECT_TRUE(hks->optionsPruned);
    const auto& learned = PerkSystem::GetInstance().learnedSkills;
    for (const auto& o : *hks->options)
        if (o->skill) {
            EXPECT_NE(std::find(learned.begin(), learned.end(), o->skill), learned.end());
        }
    EXPECT_EQ(std::count_if(hks->options->begin(), hks->options->end(),
                            [](const auto& o) { return !o->skill; }),
              skillLess);
}

// ChooseOption() takes a slot on screen, and optionOrder turns it into an index of the list. A
// chosen option leaves the list unless it is repeatable, and in both cases a card is added to the
// description panel.
TEST_F(LayoutsTest, ChosenOptionsGoUnlessRepeatableAndBecomeCardsInOrder) {
    auto& list = *hks->options;
    auto indexOf = [&](auto pred) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (pred(*list[i])) return int(i);
        return -1;
    };
    des->Open(true);
    EXPECT_TRUE(Shown(des->textTip.get()));  // nothing chosen yet
    des->Close();
    // A perk without a skill that stays on offer, then a skill option that goes.
    hks->Open(true);
    const int repeat = indexOf([](const PerkOption& o) { return o.repeatable; });
    ASSERT_GE(repeat, 0);
    // Holds the option itself, as its index can mean another entry after a removal.
    std::shared_ptr<PerkOption> repeatable = list[std::size_t(repeat)];
    hks->optionOrder[0] = repeat;
    hks->ChooseOption(0);
    EXPECT_NE(std::find(list.begin(), list.end(), repeatable), list.end());
    hks->Open(true);
    // Looked up after the new showing, because an index from before could be stale.
    const int once = indexOf([](const PerkOption& o) { return !o.repeatable && o.skill; });
    std::shared_ptr<PerkOption> single = list[std::size_t(once)];
    hks->optionOrder[1] = once;
    hks->ChooseOption(1);
    EXPECT_EQ(std::find(list.begin(), list.end(), single), list.end());
    EXPECT_FALSE(Shown(hks));
    // The tip is decided when the description shows, not when a card is added.
    EXPECT_TRUE(des->textTip->object().activeSelf());
    des->Open(true);
    EXPECT_FALSE(des->textTip->object().activeSelf());
    const auto& cards = des->contentTr->children();
    ASSERT_EQ(cards.size(), 2u);
    // Cards stand in the order of choice: the repeatable one first, then the skill option.
    EXPECT_EQ(TextIn(cards[0], HKSDesLayout::kLabelChild), repeatable->title);
    EXPECT_EQ(TextIn(cards[1], HKSDesLayout::kLabelChild), single->title);
    // The marker tells whether the option carries a skill, so it is compared with the option
    // instead of a fixed value.
    EXPECT_EQ(cards[0]->FindChild(HKSDesLayout::kSkillMarkerChild)->activeSelf(),
              bool(repeatable->skill));
    EXPECT_TRUE(cards[1]->FindChild(HKSDesLayout::kSkillMarkerChild)->activeSelf());
}

// Unlike the level-up cards, closing the option list keeps the selection. A single tap on that
// view after the next showing is therefore the confirming one, and choosing puts the view back to
// its rest size.
TEST_F(LayoutsTest, ATappedViewStaysSelectedAcrossShowings) {
    hks->Open(true);
    hks->OnOptionClicked(1);
    hks->Close();
    hks->Open(true);
    EXPECT_EQ(hks->selectedSlot, 1);
    EXPECT_FLOAT_EQ(View(1)->transform().localScale().x, HKSLayout::kSelectedScale);
    const std::size_t before = hks->options->size();
    hks->OnOptionClicked(1);
    EXPECT_FALSE(Shown(hks));
    EXPECT_FLOAT_EQ(View(1)->transform().localScale().x, HKSLayout::kRestScale);
    // The choice is random here: a repeatable option leaves the size as it was, another one lowers
    // it by one.
    EXPECT_LE(hks->options->size(), before);
    EXPECT_EQ(des->contentTr->children().size(), 1u);
}

TEST_F(LayoutsTest, WithTwoOrNoOptionsTheSpareViewsHideAndDoNothing) {
    // Slots 0 and 1 are filled and slot 2 has nothing behind it. Its view hides, and the direct
    // choice, the tap and the key must each refuse it instead of reading past the dealt options.
    hks->options->resize(2);
    hks->Open(true);
    EXPECT_TRUE(Shown(View(1)));
    EXPECT_FALSE(Shown(View(2)));
    hks->ChooseOption(2);
    hks->OnOptionClicked(2);
    Press(Key::Num3);
    EXPECT_TRUE(Shown(hks));
    EXPECT_EQ(hks->options->size(), 2u);
    hks->Close();
    hks->options->clear();
    hks->Open(true);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Shown(View(k)));
    Press(Key::Num1);
    EXPECT_TRUE(Shown(hks));
    // Nothing to choose: Escape lets the player out.
    Press(Key::Escape);
    EXPECT_FALSE(Shown(hks));
    // In battle Escape also opens the result panel, so the press that closes the empty list must
    // not do both.
    EXPECT_FALSE(Shown(result));
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

// ---------------------------------------------------------------- result

TEST_F(LayoutsTest, TheThreeFormsOfTheResultPanel) {
    result->ShowFailure();
    EXPECT_TRUE(Shown(result));
    EXPECT_EQ(eng::Time::timeScale, 0);
    EXPECT_TRUE(GameState::IsPaused());
    EXPECT_FALSE(Shown(result->textS.get()));
    EXPECT_TRUE(Shown(result->textF.get()));
    EXPECT_TRUE(Shown(result->imageF.get()));
    EXPECT_FALSE(Shown(result->btnCancel.get()));
    EXPECT_TRUE(Shown(result->btnMain.get()));
    result->Continue();
    result->ShowSuccess();
    EXPECT_EQ(result->textS->text(), TextTable::Translate(SlmtLayout::kSuccessText));
    EXPECT_FALSE(Shown(result->textF.get()));
    EXPECT_FALSE(Shown(result->imageF.get()));
    EXPECT_TRUE(Shown(result->btnCancel.get()));
    EXPECT_EQ(eng::Time::timeScale, 0);
    result->Continue();
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
    result->ShowReward();
    EXPECT_EQ(result->textS->text(), TextTable::Translate(SlmtLayout::kVictoryTexts[0]));
    EXPECT_FALSE(Shown(result->btnCancel.get()));
    EXPECT_FALSE(Shown(result->imageF.get()));
    EXPECT_EQ(eng::Time::timeScale, 0);
    // The four static labels.
    EXPECT_EQ(result->texts[3]->text(), TextTable::Translate(SlmtLayout::kStaticTexts[3]));
}

TEST_F(LayoutsTest, TheVictoryPaysByModeAndNeverLowersTheUnlock) {
    // For modes 0 to 2 a win unlocks mode + 1 unless more is unlocked already: mode 1 with 0
    // unlocked gives 2, but with 3 unlocked it stays at 3. Mode 5 is outside the table, so it pays
    // no stones and no item and leaves the unlock alone. Quality 0 marks that case.
    struct Case {
        int mode, unlockedBefore, quality, stones, unlockedAfter;
    };
    const Case cases[] = {{0, 0, 2, 1000, 1},
                          {1, 0, 3, 3000, 2},
                          {2, 1, 4, 6000, 3},
                          {1, 3, 3, 3000, 3},
                          {5, 1, 0, 0, 1}};
    for (const Case& c : cases) {
        // The scene goes first, so its objects are not left running on shared state that is being
        // reset.
        scene.Clear();
        battle_testing::ResetGameWide();
        auto data = PlayerData::GetInstance();
        // Set before LoadBattle(), so the battle starts in the wanted mode.
        data->gameMode = c.mode;
        data->unlockedModes = c.unlockedBefore;
        LoadBattle();
        // The starting stones are read after the load, so the difference is the reward alone.
        const int stones = data->spiritStones;
        const std::size_t bag = data->bag.size();
        result->ShowReward();
        EXPECT_EQ(data->spiritStones, stones + c.stones) << "mode " << c.mode;
        EXPECT_EQ(data->unlockedModes, c.unlockedAfter) << "mode " << c.mode;
        EXPECT_EQ(result->textLingshi->text(), std::to_string(c.stones)) << "mode " << c.mode;
        const auto& rewards = DisplayObjectManager::GetInstance().rewardItems;
        if (c.quality == 0) {
            EXPECT_TRUE(rewards.empty());
            EXPECT_EQ(data->bag.size(), bag);
            continue;
        }
        ASSERT_EQ(rewards.size(), 1u);
        EXPECT_EQ(rewards.back()->quality, c.quality);
        // The prize goes to the front of the bag, and it is the same object that the panel lists,
        // not a copy.
        EXPECT_EQ(data->bag.front(), rewards.back());
        EXPECT_EQ(result->contentTr->children().size(), 1u);
    }
}

TEST_F(LayoutsTest, FiveOrMoreRewardsShowTheMarkerAndFiveEntries) {
    // 4 and 5 stand on either side of the limit, 0 covers the empty list and 6 shows that the
    // entries stop at five while the marker stays.
    for (int n : {0, 4, 5, 6}) {
        auto& rewards = DisplayObjectManager::GetInstance().rewardItems;
        rewards.clear();
        for (int i = 0; i < n; ++i)
            rewards.push_back(PlayerData::GetInstance()->CreateRandomRecord(1 + i % 4));
        // Switched off by hand, so a marker left on by the round with 5 cannot pass for the one
        // expected with 6.
        result->moreObj->SetActive(false);
        result->ShowFailure();
        Frames(1);  // the old entries go at the frame's end
        EXPECT_EQ(result->contentTr->children().size(), std::size_t(std::min(n, 5))) << n;
        EXPECT_EQ(result->moreObj->activeSelf(), n >= 5) << n;
        EXPECT_EQ(result->contentTr->activeSelf(), n > 0) << n;
        if (n > 0) {
            // The first entry stands for the first reward and its frame takes that item's quality
            // colour.
            auto* frame = result->contentTr->Child(0)->GetComponent<eng::UiImage>();
            EXPECT_EQ(frame->color(), rewards[0]->GetQualityColor());
        }
        result->Continue();
    }
    // The stones earned since the battle began.
    PlayerData::GetInstance()->spiritStones += 250;
    result->ShowSuccess();
    EXPECT_EQ(result->textLingshi->text(), "250");
}

// Runs the whole path from four dropped cards to the save on disk. The four items and the victory
// prize make five rewards, which is also what switches the marker on.
TEST_F(LayoutsTest, FourBossCardsPayTheVictoryOnceAndTheSaveKeepsIt) {
    // A player whose save was read, so the reward's save reaches the disk.
    scene.Clear();
    battle_testing::ResetGameWide();
    // A new store that reads a save first; without that read the reward is kept in memory but not
    // written, as the failed save test shows.
    DataFileStore::ResetInstance();
    DataFileStore::GetInstance().LoadGameData()->InitItemList();
    LoadBattle();
    auto data = PlayerData::GetInstance();
    const int stones = data->spiritStones;
    DisplayObjectManager& rewards = DisplayObjectManager::GetInstance();
    for (int boss = 0; boss < 4; ++boss) rewards.SpawnRewardCard();
    const int frames = 60 * 10;
    // Steps until the reward is paid, with 600 frames as the bound, so a victory that does not
    // come fails the next check instead of hanging.
    for (int i = 0; i < frames && !result->rewardPaid(); ++i) Frames(1);
    ASSERT_TRUE(Shown(result));
    // Gives a second payment time to happen, had one of the other cards started it.
    Frames(300);
    DisplayObjectManager::showReward();  // a later call shows the panel, pays nothing
    EXPECT_EQ(data->spiritStones, stones + 1000);
    ASSERT_EQ(rewards.rewardItems.size(), 5u);
    EXPECT_EQ(rewards.rewardItems.back()->quality, 2);
    EXPECT_TRUE(result->moreObj->activeSelf());
    // Kept here because the player data that also holds the item is dropped next.
    EquipmentItemPtr prize = rewards.rewardItems.back();
    // Reloading the save finds the item and the stones.
    PlayerData::ResetInstance();
    DataFileStore::ResetInstance();
    auto reloaded = DataFileStore::GetInstance().LoadGameData();
    EXPECT_EQ(reloaded->spiritStones, stones + 1000);
    EXPECT_EQ(reloaded->unlockedModes, 1);
    ASSERT_FALSE(reloaded->bag.empty());
    EXPECT_EQ(reloaded->bag.front()->kind, prize->kind);
    EXPECT_EQ(reloaded->bag.front()->quality, 2);
    DataFileStore::ResetInstance();
}

TEST_F(LayoutsTest, AFailedSaveSaysSoInRedAndKeepsTheReward) {
    // Nothing was read from the disk here, so nothing may be written over it.
    result->ShowReward();
    eng::UiText* toast = bc->textToastMain.get();
    ASSERT_NE(toast, nullptr);
    // The message is searched for within the toast, which may carry more text around it.
    EXPECT_NE(toast->text().find(TextTable::GetText(SlmtLayout::kSaveFailedKey)),
              std::string::npos);
    // The item stays in the bag although the save failed, so a later save can still keep it.
    EXPECT_EQ(PlayerData::GetInstance()->bag.front(),
              DisplayObjectManager::GetInstance().rewardItems.back());
}

// Leaving the result panel must not set the speed blindly. The buffer panel is still open and
// holds the game at 0; the speed returns when that one closes.
TEST_F(LayoutsTest, ContinueResumesOnlyWhenNothingElseHoldsTheGame) {
    result->ShowSuccess();
    bc->OpenBufferLayout();
    result->btnCancel->Click();
    EXPECT_FALSE(Shown(result));
    EXPECT_EQ(eng::Time::timeScale, 0);
    bc->bufferLayout->Close();
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

// The battle reads Escape too, and opens the summary with it. After the panel hides, the same
// press must not reach the battle in that frame, or the panel would come straight back.
TEST_F(LayoutsTest, EscapeHidesEveryFormAndNothingReopensItThatFrame) {
    Frames(200);  // the opening is over: the battle reads its keys
    // Without control the battle would ignore its keys, and the loop below would pass without
    // testing anything.
    ASSERT_TRUE(bc->canControl);
    for (int form = 0; form < 3; ++form) {
        if (form == 0) result->ShowFailure();
        if (form == 1) result->ShowSuccess();
        if (form == 2) result->ShowReward();
        Press(Key::Escape);
        EXPECT_FALSE(Shown(result)) << form;
        EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed) << form;
    }
    // With the panel hidden the next press is the battle's again.
    Press(Key::Escape);
    EXPECT_TRUE(Shown(result));
    EXPECT_TRUE(Shown(result->btnCancel.get()));
}

TEST_F(LayoutsTest, ReturnRestoresTheSpeedAndLoadsTheHub) {
    result->ShowReward();
    // The speed is restored at the click, while the game is still in this scene; the hub itself is
    // loaded by the next frame. A speed left at 0 would carry over, since timeScale is static.
    result->btnMain->Click();
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
    Frames(1);
    EXPECT_EQ(scene.loadedSceneName(), SlmtLayout::kHubScene);
}

TEST_F(LayoutsTest, TheExitButtonGivesTheSummaryButNotOverTheDefeat) {
    bc->btnExit->Click();
    EXPECT_TRUE(Shown(result));
    EXPECT_TRUE(Shown(result->btnCancel.get()));
    result->Continue();
    result->ShowFailure();
    // Exit normally gives the form with the continue button. Over a defeat it must change nothing,
    // or the player could continue a lost battle.
    bc->OnExitClicked();
    EXPECT_FALSE(Shown(result->btnCancel.get()));
}

// ---------------------------------------------------------------- strip

TEST_F(LayoutsTest, TheStripSkipsWeaponSkillsAndShowsTimeAndFill) {
    Weapon* weapon = BattleController::WeaponOf(bc->wpobjs[0].get());
    ASSERT_NE(weapon, nullptr);
    auto make = [](const char* name, float interval, float elapsed) {
        auto s = std::make_shared<PassiveSkill>();
        s->skillName = name;
        s->interval = interval;
        s->elapsed = elapsed;
        return s;
    };
    auto fromWeapon = make("weapon", 2, 0);
    fromWeapon->sourceWeapon = weapon;
    auto running = make("running", 2, 1);
    // While the effect runs the time stays blank and the fill is 0, although 1 s of the interval
    // is left.
    running->effectActive = true;
    // 2 - 0.5 leaves 1.5 s, which is the text, and 1.5 / 2 = 0.75 is the fill.
    auto ticking = make("ticking", 2, 0.5f);
    ticking->powerKind = 4;
    // Elapsed equals the interval, so nothing is left to show: the text is blank and the fill is
    // 0.
    auto due = make("due", 2, 2);
    due->icon = "no/such_icon";  // logged, and the slot stays plain
    // A perk the unit learned shows its own icon.
    std::shared_ptr<Skill> perk = PerkSystem::GetInstance().GetSkillPool()[0];
    PerkSystem::GetInstance().LearnSkill(perk);
    auto learned = std::dynamic_pointer_cast<PassiveSkill>(perk);
    ASSERT_NE(learned, nullptr);
    // Assigned after LearnSkill(), so it replaces whatever the unit held and fixes the order of
    // the slots.
    hero().psvSkills = {fromWeapon, running, ticking, due, learned};
    eng::Time::timeScale = 0;
    // The refresh timer runs on game time, so even 30 frames at speed 0 must not fill the slots.
    Frames(30);
    ASSERT_EQ(sk->slots.size(), std::size_t(BalanceConfig::skillSlots));
    EXPECT_NE(sk->slots[0].nameLabel->text(), "running");  // none while paused
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    Frames(4);  // 4 × 0.03 game s passes 0.1
    const auto& s = sk->slots;
    EXPECT_EQ(s[0].nameLabel->text(), "running");
    EXPECT_EQ(s[0].timeLabel->text(), "");
    EXPECT_FLOAT_EQ(s[0].fillImage->fillAmount(), 0);
    EXPECT_EQ(s[1].nameLabel->text(), "ticking");
    EXPECT_EQ(s[1].timeLabel->text(), "1.5");
    EXPECT_FLOAT_EQ(s[1].fillImage->fillAmount(), 0.75f);
    EXPECT_TRUE(s[1].innerMarker->activeSelf());
    EXPECT_FALSE(s[1].outerMarker->activeSelf());
    EXPECT_EQ(s[1].levelLabel->text(), TextTable::GetText(SkLayout::kLevelPrefixKey) + "1");
    EXPECT_EQ(s[2].nameLabel->text(), "due");
    EXPECT_EQ(s[2].timeLabel->text(), "");
    EXPECT_FLOAT_EQ(s[2].fillImage->fillAmount(), 0);
    EXPECT_EQ(s[2].iconImage->sprite(), "");
    EXPECT_EQ(s[3].iconImage->sprite(), perk->icon);
    EXPECT_EQ(s[3].shadeImage->sprite(), perk->icon);
    // The next refresh comes only after another 0.1 game s.
    ticking->skillName = "renamed";
    // From 0, three frames give 0.09 game s and the old name stays; the fourth gives 0.12 and
    // refreshes.
    sk->refreshTimer = 0;  // as right after a refresh
    Frames(3);
    EXPECT_EQ(s[1].nameLabel->text(), "ticking");
    Frames(1);
    EXPECT_EQ(s[1].nameLabel->text(), "renamed");
    // The seventh slot shows only when the unit has seven.
    EXPECT_FALSE(sk->skTr->Child(6)->activeSelf());
}

}  // namespace

// ---------------------------------------------------------------- the defeat, once

#include "hero_battle_fixture.hpp"

namespace {

// Uses the hand-built hero battle instead of the shipped scene, which lets the test skip the
// opening and count frames from the death.
class DefeatTest : public battle_testing::HeroBattleTest {};

TEST_F(DefeatTest, TheFailureShowsOnceThreeGameSecondsAfterDeath) {
    Build({.opening = false});
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    bc->canControl = true;
    Step();
    // Setting the field alone does not run the death; the change of 0 that follows makes the unit
    // look at its hit points and die.
    hero().attributes->hp = 0;
    hero().ChangeHp(0, nullptr, nullptr, false, 0, AttackDistance::None);
    int shown = FramesUntil([&] { return Shown(bc->slmtLayout.get()); }, 400);
    // 3 / 1.8 = 1.67 real seconds, about 100 frames at 60 a second. The margin of 3 allows for the
    // frame in which the wait starts and ends.
    EXPECT_NEAR(shown, 100, 3);  // 3 game seconds at 1.8
    bc->slmtLayout->Continue();
    // FramesUntil() gives one more than its limit when the condition is not met, so 601 means the
    // panel stayed hidden for all 600 frames after Continue().
    EXPECT_EQ(FramesUntil([&] { return Shown(bc->slmtLayout.get()); }, 600), 601);
}

}  // namespace
