/*
 * Tests item records from creation through rolling, stat text and saving to loading. An item is
 * built with a quality, which sets its point budget; rolling picks stats, gives each a base value
 * and spends the budget on them in steps, and a re-roll keeps the picks. SetKind fills the name,
 * picture and skill text in the current language, so language and level describers have to be in
 * place before it runs. Language, describers and random source are shared between tests, so the
 * fixture sets or clears them around each one. Loading is checked against missing, malformed and
 * out-of-range values.
 */
#include "core/equipment_item.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/text_table.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/random.hpp"

namespace {

// Tag that BuildStatText puts around a line whose value lies above the middle threshold; kHigh is
// used above the upper one. The two hex values equal the colours QualityColours expects for
// qualities 2 and 4: 4A BA FF is 74, 186, 255 and FF B7 49 is 255, 183, 73.
constexpr const char* kMid = "<color=#4ABAFF>";
constexpr const char* kHigh = "<color=#FFB749>";

// Does not build on CoreTest, because these tests need no scene or units, just the shared text and
// random state put back afterwards.
class EquipmentItemTest : public ::testing::Test {
  protected:
    EquipmentItemTest() {
        // A fixed seed makes unscripted rolls repeat from run to run; tests that need other rolls
        // seed again themselves.
        eng::Random::Seed(2024);
        savedLanguage_ = TextTable::languageIndex;
        // Index 0 gives the Chinese texts that the expected strings are written in; index 1 gives
        // the English ones.
        TextTable::languageIndex = 0;
    }
    ~EquipmentItemTest() override {
        TextTable::languageIndex = savedLanguage_;
        // Describers are registered per kind on the class, not on an item, so one left behind
        // would change levelText for items of that kind in later tests.
        EquipmentItem::ClearLevelDescribers();
        // Numbers left over in a script would otherwise feed the random draws of the next test.
        eng::Random::ClearScript();
    }

  private:
    // The language in force before the test, put back by the destructor even when an assertion
    // ends the test early.
    int savedLanguage_ = 0;
};

// Checks what a fresh roll must give: the picked stats are distinct rollable stats, each is
// its base plus whole steps, and the steps spent fit the budget (the last step may overshoot
// by up to 2). Unpicked stats stay 0.
void ExpectRolledWithinBudget(const EquipmentItem& item, std::size_t expectedPicks) {
    // Base values depend on the quality, so the check takes it from the item and works for a first
    // roll and a re-roll alike.
    const int q = item.quality;
    // A failing ASSERT here leaves just this helper; the calling test carries on, which is why
    // callers in a loop set a SCOPED_TRACE to show the item concerned.
    ASSERT_EQ(item.rolledKinds.size(), expectedPicks);
    std::set<StatKind> distinct(item.rolledKinds.begin(), item.rolledKinds.end());
    EXPECT_EQ(distinct.size(), item.rolledKinds.size());
    int spent = 0;
    for (StatKind s : item.rolledKinds) {
        ASSERT_TRUE(EquipmentItem::IsRollable(s)) << static_cast<int>(s);
        // What lies above the base came from spent points. For quality 2 shield the base is 25 and
        // a point is worth 10, so a value of 205 gives 180 extra, or 18 points.
        const int extra = item.GetStat(s) - EquipmentItem::BaseOnPick(s, q);
        ASSERT_GE(extra, 0) << static_cast<int>(s);
        // A remainder would mean that something other than whole points was added to the stat.
        EXPECT_EQ(extra % EquipmentItem::PointValue(s), 0) << static_cast<int>(s);
        spent += extra / EquipmentItem::PointValue(s);
    }
    const int budget = EquipmentItem::Budget(q);
    EXPECT_GE(spent, budget);
    // Steps are up to 3 points and the last is not cut to fit: with 15 of 16 points spent, a step
    // of 3 ends at 18, which is 2 over.
    EXPECT_LE(spent, budget + 2);
    // The leftover is signed, so an overshoot stays visible as a negative number, such as 16 - 18
    // = -2.
    EXPECT_EQ(item.points, budget - spent);
    // Walks the whole rollable range by number, which relies on the rollable kinds having
    // consecutive values from first to last.
    for (int n = EquipmentItem::kFirstRollable; n <= EquipmentItem::kLastRollable; ++n) {
        auto s = static_cast<StatKind>(n);
        if (!distinct.count(s)) {
            EXPECT_EQ(item.GetStat(s), 0) << n;
        }
    }
}

TEST_F(EquipmentItemTest, RollsForEachQualityPickQualityPlusTwoStatsWithinTheBudget) {
    for (int q = 1; q <= 4; ++q) {
        for (std::uint64_t seed : {1u, 7u, 99u, 4242u}) {
            SCOPED_TRACE("quality " + std::to_string(q) + " seed " + std::to_string(seed));
            // Seeding inside the loop makes each combination independent of how many draws the
            // earlier ones used.
            eng::Random::Seed(seed);
            EquipmentItem item(q);
            // The constructor already hands out the full budget; the roll then takes the spent
            // points off it.
            EXPECT_EQ(item.points, EquipmentItem::Budget(q));
            item.RollInitialStats();
            ExpectRolledWithinBudget(item, static_cast<std::size_t>(q + 2));
        }
    }
    // Qualities outside 1 to 4 get the same budget as quality 1 instead of zero or an error.
    EXPECT_EQ(EquipmentItem::Budget(0), 10);
    EXPECT_EQ(EquipmentItem::Budget(5), 10);
}

// The pick count is quality plus two, held between 1 and the 18 rollable stats: -5 would give -3
// and becomes 1, while 40 would give 42 and becomes 18. Without the upper limit the roll would run
// out of distinct candidates.
TEST_F(EquipmentItemTest, OddQualitiesStillPickBetweenOneAndAllStats) {
    EquipmentItem low(-5);
    low.RollInitialStats();
    EXPECT_EQ(low.rolledKinds.size(), 1u);
    EquipmentItem high(40);
    high.RollInitialStats();
    EXPECT_EQ(high.rolledKinds.size(), 18u);
}

// Pins the order in which the roll draws numbers: first one draw for each pick, then pairs of pick
// index and step size. Adding, dropping or reordering a draw in the roll breaks this test even if
// the results stay valid.
TEST_F(EquipmentItemTest, ScriptedRollShowsBaseAndStepSizes) {
    // Quality 2 picks four stats: candidate indices 1 (hdd), then 0 (maxHp), 0 (atk), 0 (def);
    // then 16 points go in steps of 3 into hdd (index 0) until the budget is spent.
    eng::Random::Script({1, 0, 0, 0, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3});
    EquipmentItem item(2);
    item.RollInitialStats();
    // A picked stat leaves the candidate list, so the later indices count over what remains. Once
    // index 1 has taken hdd, index 0 is maxHp; with that gone it is atk, and then def. The picks
    // keep the order in which they were drawn.
    ASSERT_EQ(item.rolledKinds, (std::vector<StatKind>{StatKind::hdd, StatKind::maxHp,
                                                       StatKind::atk, StatKind::def}));
    EXPECT_EQ(item.hdd, 25 + 18 * 10);  // base 5*2+15, then six steps of 3 points
    // The other three picks received no steps and show the plain base for quality 2.
    EXPECT_EQ(item.maxHp, 3);
    EXPECT_EQ(item.atk, 3);
    EXPECT_EQ(item.def, 3);
    // Five steps spend 15 points and leave 1, so a sixth step still starts and takes the rest to
    // -2.
    EXPECT_EQ(item.points, 16 - 18);
}

// A re-roll puts the picked stats back to their base and spends a fresh budget on them. Stats
// outside the picks and the extra stat must come through untouched, as they may hold values from
// elsewhere.
TEST_F(EquipmentItemTest, ReRollChangesOnlyThePickedStats) {
    EquipmentItem item(3);
    item.RollInitialStats();
    const auto picked = item.rolledKinds;
    // A stat nobody picked, raised by other means, survives the re-roll.
    StatKind unpicked = StatKind::maxHp;
    // Five of the 18 stats are picked at quality 3, so the search is sure to find a free one and
    // the starting value of unpicked does not matter.
    for (int n = EquipmentItem::kFirstRollable; n <= EquipmentItem::kLastRollable; ++n) {
        auto s = static_cast<StatKind>(n);
        if (std::find(picked.begin(), picked.end(), s) == picked.end()) {
            unpicked = s;
            break;
        }
    }
    item.AddStat(unpicked, 7);
    item.extraStat = 4;
    // A new seed makes the second roll independent of how many numbers the first one drew.
    eng::Random::Seed(555);
    std::vector<int> before;
    for (StatKind s : picked) before.push_back(item.GetStat(s));

    item.RollStats();
    EXPECT_EQ(item.rolledKinds, picked);
    EXPECT_EQ(item.GetStat(unpicked), 7);
    EXPECT_EQ(item.extraStat, 4);
    item.AddStat(unpicked, -7);  // so the budget check below sees only rolled stats
    ExpectRolledWithinBudget(item, picked.size());
}

// With no picks there is nothing to spend points on, so the re-roll must leave before it touches
// anything. Points stay at 0 here; a refill would show as 30, the budget of quality 4.
TEST_F(EquipmentItemTest, ReRollOfAnItemWithoutPickedStatsChangesNothing) {
    EquipmentItem item(4);
    item.atk = 12;
    item.points = 0;
    item.RollStats();
    EXPECT_EQ(item.atk, 12);
    EXPECT_EQ(item.points, 0);
    EXPECT_TRUE(item.rolledKinds.empty());
}

// The sum is limited, not the amount added: 5 - 9 would be -4 and is stored as 0. A StatKind that
// names no stat is ignored on writing and reads as 0.
TEST_F(EquipmentItemTest, StatsNeverGoBelowZero) {
    EquipmentItem item;
    item.AddStat(StatKind::atk, 5);
    item.AddStat(StatKind::atk, -9);
    EXPECT_EQ(item.atk, 0);
    item.AddStat(StatKind::id, 50);  // not a stat: nothing to change
    EXPECT_EQ(item.GetStat(StatKind::id), 0);
}

// Covers both list forms, plain pointers and shared pointers, with an empty entry before and after
// a real item, so a null must be skipped without ending the loop.
TEST_F(EquipmentItemTest, AddStatsFromSkipsNullsAndAddsOnlyPositiveStats) {
    EquipmentItem totals(2);
    // A pick already in the totals makes it visible if adding were to replace or extend the list.
    totals.rolledKinds = {StatKind::atk};
    EquipmentItem a;
    a.defF = 5;
    EquipmentItem b;
    b.atk = 3;
    b.hdd = 40;
    b.extraStat = 2;
    b.wc = 6;
    totals.AddStatsFrom(std::vector<const EquipmentItem*>{nullptr, &a});
    EXPECT_EQ(totals.defF, 5);
    EXPECT_EQ(totals.atk, 0);
    totals.AddStatsFrom(std::vector<EquipmentItemPtr>{std::make_shared<EquipmentItem>(b), nullptr});
    EXPECT_EQ(totals.atk, 3);
    EXPECT_EQ(totals.hdd, 40);
    EXPECT_EQ(totals.extraStat, 2);
    EXPECT_EQ(totals.wc, 6);
    // The totals record keeps its own quality, points and picks.
    EXPECT_EQ(totals.quality, 2);
    // Still the full budget of quality 2, although the added items carry points of their own.
    EXPECT_EQ(totals.points, 16);
    EXPECT_EQ(totals.rolledKinds, std::vector<StatKind>{StatKind::atk});
}

// A threshold is the base plus a share of the budget times the worth of a point, and the value
// must be above it, not equal. For quality 1 attack the shares are 0.4 and 0.6: 2 + 10 x 0.4 = 6
// and 2 + 10 x 0.6 = 8. Thresholds may be fractions, so 18 stays below 18.5 and 19 passes it;
// rounding them first would move the colour change.
TEST_F(EquipmentItemTest, StatTextColoursAtAndJustAboveEachThreshold) {
    enum Colour { None, Mid, High };
    struct Case {
        int quality;
        StatKind stat;
        int value;
        Colour colour;
        const char* text;
    };
    const Case cases[] = {
        // quality 1 attack: base 2, budget 10 -> middle above 6, high above 8
        {1, StatKind::atk, 6, None, "攻击 +6%"},
        {1, StatKind::atk, 7, Mid, "攻击 +7%"},
        {1, StatKind::atk, 8, Mid, "攻击 +8%"},
        {1, StatKind::atk, 9, High, "攻击 +9%"},
        // quality 1 shield: base 20, 10 a point -> 60 and 80
        {1, StatKind::hdd, 60, None, "护盾 +60"},
        {1, StatKind::hdd, 61, Mid, "护盾 +61"},
        {1, StatKind::hdd, 80, Mid, "护盾 +80"},
        {1, StatKind::hdd, 81, High, "护盾 +81"},
        // quality 2 flat hit points: base 60, 20 a point -> 188 and 252
        {2, StatKind::maxHpD, 188, None, "气血 +188"},
        {2, StatKind::maxHpD, 189, Mid, "气血 +189"},
        {2, StatKind::maxHpD, 252, Mid, "气血 +252"},
        {2, StatKind::maxHpD, 253, High, "气血 +253"},
        // quality 3 lowers the shares: flat attack speed, base 9, 2 a point -> 24.4 and 31
        {3, StatKind::spdD, 24, None, "攻速 +24"},
        {3, StatKind::spdD, 25, Mid, "攻速 +25"},
        {3, StatKind::spdD, 31, Mid, "攻速 +31"},
        {3, StatKind::spdD, 32, High, "攻速 +32"},
        // quality 4 attack: 30 x 0.3 + 5 = 14 and 30 x 0.45 + 5 = 18.5
        {4, StatKind::atk, 14, None, "攻击 +14%"},
        {4, StatKind::atk, 15, Mid, "攻击 +15%"},
        {4, StatKind::atk, 16, Mid, "攻击 +16%"},
        {4, StatKind::atk, 18, Mid, "攻击 +18%"},
        {4, StatKind::atk, 19, High, "攻击 +19%"},
        // quality 4 critical damage: base 11, 3 a point -> 38 and 51.5
        {4, StatKind::crtS, 38, None, "暴伤 +38%"},
        {4, StatKind::crtS, 39, Mid, "暴伤 +39%"},
        {4, StatKind::crtS, 51, Mid, "暴伤 +51%"},
        {4, StatKind::crtS, 52, High, "暴伤 +52%"},
    };
    for (const Case& c : cases) {
        EquipmentItem item(c.quality);
        // The item is fresh and not rolled, so this is its one stat and the text is a single line
        // with no line break at the end.
        item.AddStat(c.stat, c.value);
        std::string expected = c.text;
        // The tag encloses the whole line, name and sign included, not just the number.
        if (c.colour == Mid) expected = std::string(kMid) + c.text + "</color>";
        if (c.colour == High) expected = std::string(kHigh) + c.text + "</color>";
        EXPECT_EQ(item.BuildStatText(), expected)
            << "quality " << c.quality << " stat " << static_cast<int>(c.stat) << " = " << c.value;
    }
}

// The stats are set in the reverse of their listed order, to show that the text follows the
// StatKind numbers and not the order of assignment. A value of 1 lies below the middle threshold
// at quality 1, so no tags appear.
TEST_F(EquipmentItemTest, StatTextListsStatsInOrderWithExtraLastAndAPlaceholderWhenEmpty) {
    EquipmentItem empty;
    EXPECT_EQ(empty.BuildStatText(), TextTable::GetText("item_stats_empty"));

    EquipmentItem item(1);
    item.eva = 1;
    item.hdd = 1;
    item.atk = 1;
    item.extraStat = 3;
    EXPECT_EQ(item.BuildStatText(),
              "护盾 +1\n攻击 +1%\n闪避 +1%\n" + TextTable::GetText("item_stat_extra") + " +3");
    // The text is built anew on each call, so the same item changes language without being
    // touched.
    TextTable::languageIndex = 1;
    EXPECT_EQ(item.BuildStatText(), "Shield +1\nAttack +1%\nDodge +1%\nExtra +3");
}

TEST_F(EquipmentItemTest, EveryStatHasANameInBothLanguages) {
    EquipmentItem item(1);
    for (int n = EquipmentItem::kFirstRollable; n <= EquipmentItem::kLastRollable; ++n) {
        item.AddStat(static_cast<StatKind>(n), 1);
    }
    item.extraStat = 1;
    for (int lang : {0, 1}) {
        TextTable::languageIndex = lang;
        std::string text;
        ASSERT_NO_THROW(text = item.BuildStatText());
        // The 18 rollable stats and the extra line make 19 lines, which 18 line breaks separate.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18) << text;
    }
}

// The colour follows the quality field at the time of the call; qualities outside 1 to 4 give
// opaque white. Channels are compared as byte / 255, so 93 is about 0.365.
TEST_F(EquipmentItemTest, QualityColours) {
    struct Case {
        int quality;
        int r, g, b;
    };
    const Case cases[] = {{1, 93, 255, 121}, {2, 74, 186, 255},  {3, 255, 148, 255},
                          {4, 255, 183, 73}, {0, 255, 255, 255}, {5, 255, 255, 255}};
    for (const Case& c : cases) {
        EquipmentItem item;
        item.quality = c.quality;
        eng::Color col = item.GetQualityColor();
        EXPECT_FLOAT_EQ(col.r, c.r / 255.0f) << c.quality;
        EXPECT_FLOAT_EQ(col.g, c.g / 255.0f) << c.quality;
        EXPECT_FLOAT_EQ(col.b, c.b / 255.0f) << c.quality;
        EXPECT_FLOAT_EQ(col.a, 1.0f) << c.quality;
    }
}

// Having a skill name and having an active skill are separate facts: fu is active but has no skill
// name. One must not be worked out from the other.
TEST_F(EquipmentItemTest, SetKindFillsNamePictureAndSkillForEveryKind) {
    struct Case {
        EquipmentKind kind;
        int iconIndex;
        bool skill;
        bool active;
    };
    const Case cases[] = {
        {EquipmentKind::jian, 0, true, true},    {EquipmentKind::hulu, 5, false, false},
        {EquipmentKind::chui, 2, true, true},    {EquipmentKind::fu, 1, false, true},
        {EquipmentKind::shan, 3, true, true},    {EquipmentKind::dun, 4, true, true},
        {EquipmentKind::ping, 7, false, false},  {EquipmentKind::ding, 8, false, false},
        {EquipmentKind::zhang, 9, false, false}, {EquipmentKind::jing, 6, false, false},
    };
    for (int lang : {0, 1}) {
        // Set before SetKind, which looks the texts up and stores them in the item; changing the
        // language later would leave stored names as they were.
        TextTable::languageIndex = lang;
        for (const Case& c : cases) {
            EquipmentItem item(2);
            item.SetKind(c.kind);
            SCOPED_TRACE(item.icon);
            EXPECT_EQ(item.kind, c.kind);
            EXPECT_EQ(item.iconIndex, c.iconIndex);
            EXPECT_FALSE(item.displayName.empty());
            EXPECT_EQ(item.skillName.empty(), !c.skill);
            EXPECT_EQ(item.HasActiveSkill(), c.active);
            // The picture the item names is shipped.
            ASSERT_EQ(item.icon.rfind("items/", 0), 0u);
            // The icon holds neither the root folder nor the file ending, so both are given
            // separately.
            EXPECT_TRUE(eng::Assets::Exists("sprites", item.icon, ".svg"));
        }
    }
    TextTable::languageIndex = 1;
    EquipmentItem sword;
    sword.SetKind(EquipmentKind::jian);
    EXPECT_EQ(sword.displayName, TextTable::GetText("item_name_jian"));
    EXPECT_EQ(sword.skillName, TextTable::GetText("item_skill_jian"));
}

// A kind outside the known ones is stored without an error and finds no name, picture or skill, so
// code that shows items has to cope with empty strings.
TEST_F(EquipmentItemTest, SetKindOfAnUnknownKindChangesOnlyTheKind) {
    EquipmentItem item;
    item.SetKind(static_cast<EquipmentKind>(42));
    EXPECT_EQ(static_cast<int>(item.kind), 42);
    EXPECT_TRUE(item.displayName.empty());
    EXPECT_TRUE(item.icon.empty());
    EXPECT_FALSE(item.HasActiveSkill());
}

// SetKind asks the describer once and stores the answer, so registering has to come first. The
// number passed is the quality, not the item's level: quality 3 gives 3 x 7 + 7 = 28, while the
// default level of 1 would give 14.
TEST_F(EquipmentItemTest, LevelTextComesFromTheKindsDescriberWithTheQuality) {
    EquipmentItem::SetLevelDescriber(
        EquipmentKind::ding, [](int level) { return "refines " + std::to_string(level * 7 + 7); });
    EquipmentItem item(3);
    item.SetKind(EquipmentKind::ding);
    EXPECT_EQ(item.levelText, "refines 28");
    // A loaded item reads its quality first, so its description is of the loaded quality.
    eng::Data t = eng::Data::MakeObject();
    t["kind"] = static_cast<int>(EquipmentKind::ding);
    // Loading must apply the quality before the kind; the other way round, the text would be made
    // for the default quality 1 and read "refines 14".
    t["quality"] = 4;
    EXPECT_EQ(EquipmentItem::FromTable(t)->levelText, "refines 35");
}

TEST_F(EquipmentItemTest, KeyTableRoundTripKeepsEverythingSaved) {
    EquipmentItem item(4);
    item.SetKind(EquipmentKind::shan);
    item.RollInitialStats();
    item.label = "main";
    item.extraStat = 9;
    item.level = 2;
    // Set after the roll, which leaves points at 0 to -2. Such values are not written, so they
    // would come back as 0 and the comparison below would prove little.
    item.points = 3;
    eng::Data table = item.ToTable();
    // Only positive values are written.
    for (const auto& [key, value] : table.Members()) {
        if (value.IsNumber()) {
            // Kind is the exception to the rule of positive values, because 0 is a real kind and
            // has to be written too.
            EXPECT_GT(value.AsInt(), key == "kind" ? -1 : 0) << key;
        }
    }
    // Through JSON text, as the save file does.
    EquipmentItemPtr back = EquipmentItem::FromTable(eng::Data::Parse(table.Dump(), "test"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, EquipmentKind::shan);
    EXPECT_EQ(back->quality, 4);
    EXPECT_EQ(back->level, 2);
    EXPECT_EQ(back->points, 3);
    EXPECT_EQ(back->label, "main");
    EXPECT_EQ(back->extraStat, 9);
    EXPECT_EQ(back->rolledKinds, item.rolledKinds);
    for (int n = EquipmentItem::kFirstRollable; n <= EquipmentItem::kLastRollable; ++n) {
        EXPECT_EQ(back->GetStat(static_cast<StatKind>(n)), item.GetStat(static_cast<StatKind>(n)))
            << n;
    }
    EXPECT_EQ(back->displayName, item.displayName);
    EXPECT_EQ(back->icon, item.icon);
    EXPECT_EQ(back->skillName, item.skillName);
    // Saving the loaded item gives the same table again, so repeated saving and loading does not
    // drift.
    EXPECT_EQ(back->ToTable(), table);
}

// The numbers are the StatKind values, here atk 6, maxHpD 14 and wc 20. Renumbering the enum would
// therefore change the meaning of existing saves. Empty picks and an empty label leave their key
// out altogether.
TEST_F(EquipmentItemTest, PickedStatsAreWrittenAsNumbersJoinedByUnderscores) {
    EquipmentItem item;
    item.rolledKinds = {StatKind::atk, StatKind::maxHpD, StatKind::wc};
    EXPECT_EQ(item.ToTable()["rolled"].AsString(), "6_14_20");
    EXPECT_FALSE(EquipmentItem().ToTable().Has("rolled"));
    EXPECT_FALSE(EquipmentItem().ToTable().Has("label"));
}

// Null and anything that is not a table give no item at all, whereas an empty table gives a
// default one, so callers must check the pointer.
TEST_F(EquipmentItemTest, FromTableOfNullIsNull) {
    EXPECT_EQ(EquipmentItem::FromTable(eng::Data()), nullptr);
    EXPECT_EQ(EquipmentItem::FromTable(eng::Data(5)), nullptr);
}

// Loading repairs instead of refusing: each bad entry is limited or replaced on its own and the
// rest of the item is kept. Points are held between -2, the furthest a roll can overshoot, and the
// budget, so 500 becomes 30 at quality 4. Fractions are cut, 2.7 to 2, and huge stats stop at
// 1000000, which also keeps 1e30 from overflowing an int.
TEST_F(EquipmentItemTest, FromTableChecksEveryValue) {
    struct Case {
        const char* json;
        int quality, level, points, atk, hdd;
        std::vector<StatKind> picked;
    };
    const Case cases[] = {
        // Numbers may come as text.
        {R"({"kind":"2","quality":"3","atk":"12","rolled":"6"})", 3, 1, 0, 12, 0, {StatKind::atk}},
        // Missing entries: quality and level keep 1, points 0.
        {R"({})", 1, 1, 0, 0, 0, {}},
        // Out of range: quality into 1..4, stats not below 0, points within a roll's reach.
        {R"({"kind":0,"quality":9,"level":-3,"points":500,"atk":-4,"hdd":99999999})",
         4,
         1,
         30,
         0,
         1000000,
         {}},
        {R"({"kind":0,"quality":0,"points":-50})", 1, 1, -2, 0, 0, {}},
        // Malformed numbers keep their defaults.
        {R"({"kind":0,"quality":"high","atk":"12x","hdd":[1],"points":true})", 1, 1, 0, 0, 0, {}},
        {R"({"kind":0,"quality":2.7,"atk":1e30})", 2, 1, 0, 1000000, 0, {}},
        // Bad picked stats are dropped: not a number, not rollable, repeated.
        {R"({"kind":0,"rolled":"6_x_3_99_6__5_-1_21"})",
         1,
         1,
         0,
         0,
         0,
         {StatKind::atk, StatKind::hdd, StatKind::fc}},
        {R"({"kind":0,"rolled":14})", 1, 1, 0, 0, 0, {StatKind::maxHpD}},
        {R"({"kind":0,"rolled":{"a":1}})", 1, 1, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EquipmentItemPtr item = EquipmentItem::FromTable(eng::Data::Parse(c.json, "test"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->quality, c.quality);
        EXPECT_EQ(item->level, c.level);
        EXPECT_EQ(item->points, c.points);
        EXPECT_EQ(item->atk, c.atk);
        EXPECT_EQ(item->hdd, c.hdd);
        EXPECT_EQ(item->rolledKinds, c.picked);
    }
}

// The unknown kind 17 keeps its number and stats and is written back as 17, so loading and saving
// does not turn the item into something else.
TEST_F(EquipmentItemTest, FromTableKeepsAnUnknownKindAndANonTextLabelIsDropped) {
    auto item = EquipmentItem::FromTable(
        eng::Data::Parse(R"({"kind":17,"quality":2,"atk":5,"label":3})", "test"));
    ASSERT_TRUE(item);
    EXPECT_EQ(static_cast<int>(item->kind), 17);
    EXPECT_EQ(item->atk, 5);
    EXPECT_TRUE(item->label.empty());
    EXPECT_EQ(item->ToTable()["kind"].AsInt(), 17);
}

}  // namespace
