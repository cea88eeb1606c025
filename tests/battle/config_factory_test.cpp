// Unit records by name: the roster table, the name prefixes, and names that match nothing.
#include "skills/config_factory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle_fixture.hpp"
#include "core/player_data.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "engine/core/assets.hpp"
#include "effects/passive/attach_effect_trait.hpp"
#include "effects/passive/blast_on_death_trait.hpp"
#include "effects/passive/poison_trait.hpp"
#include "effects/passive/stat_growth_trait.hpp"
#include "effects/passive/status_skill_trait.hpp"
#include "effects/passive/status_state_trait.hpp"
#include "effects/passive/swelling_blast_trait.hpp"
#include "skills/active/guard_regen_skill.hpp"
#include "skills/active/laser_skill.hpp"
#include "skills/active/leap_slam_skill.hpp"
#include "skills/active/lightning_lift_skill.hpp"
#include "skills/active/poison_lob_skill.hpp"
#include "skills/active/skill_dash_strike.hpp"
#include "skills/active/skill_horn_blast.hpp"
#include "skills/active/skill_leap_strike.hpp"
#include "skills/active/skill_orb_volley.hpp"
#include "skills/active/skill_pounce.hpp"
#include "skills/active/skill_stun_blast.hpp"
#include "skills/active/skill_wind_gust.hpp"
#include "skills/active/swallow_skill.hpp"
#include "skills/active/traction_grab_skill.hpp"
#include "support/test_scene.hpp"

namespace {

// Uses the factory through the singleton, so each case sees the table loaded from the project's
// own data. The tests that swap the table by resetting the instance are plain TESTs outside this
// fixture, so no reference held here outlives the object it was bound to.
class ConfigFactoryTest : public battle_testing::BattleTest {
  protected:
    ConfigFactory& factory = ConfigFactory::GetInstance();
};

// The exact count and the lookups work together: 25 entries and 25 different keys found leave no
// room for an extra unit. Adding a unit to the table means extending this list, the count and the
// skill roster further down.
TEST_F(ConfigFactoryTest, EveryRosterUnitHasItsEntry) {
    // The battle's eighteen, and the seven casters of the spare-skills scene.
    EXPECT_EQ(factory.EntryCount(), 25u);
    for (const char* key : {"LouLuo", "DaoKe", "JianKe", "BaoTu", "TieTong", "WuSeng", "DuShi",
                            "CiKe", "JuRen", "HuWei", "BaoXiang", "ShanJun", "BaWang", "DaoWang",
                            "XuanNv", "LangWang", "MoZun", "ZhuJue", "LeiShi", "DuGuan",
                            "GuangShi", "TunTian", "FengShi", "BaoShou", "HaoJiao"})
        EXPECT_NE(factory.FindEntry(key), nullptr) << key;
}

// Follows one name through two steps: KeyOf turns it into a table key, then CreateUnitAttributes
// looks the key up and fills a record. The two prefixes differ in what the record is called:
// FenShen_DaoKe becomes plain FenShen, while Wave_3_JianKe keeps its whole name.
TEST_F(ConfigFactoryTest, NamesAndTheirKeys) {
    // An empty key marks a name whose prefix was recognised but whose remainder was not usable, as
    // with FenShen_ or Wave_3. A name without a known prefix comes back whole, so daoke and DaoKe_
    // fail only at the lookup, which is exact in case and length. Prefixes do not stack:
    // FenShen_Wave_2_CiKe yields no key.
    struct Case {
        const char* name;
        const char* key;
        const char* recordName;
        int maxHpBase;  // at the first difficulty: 70 % of the table's hit points
    } cases[] = {
        {"DaoKe", "DaoKe", "DaoKe", 140},
        {"FenShen_DaoKe", "DaoKe", "FenShen", 140},
        {"Wave_3_JianKe", "JianKe", "Wave_3_JianKe", 140},
        {"Nobody", "Nobody", "Nobody", 100},
        // Malformed or near-miss names match nothing and keep the defaults.
        {"FenShen", "", "FenShen", 100},
        {"FenShen_", "", "FenShen", 100},
        {"Wave_3", "", "Wave_3", 100},
        {"", "", "", 100},
        {"daoke", "daoke", "daoke", 100},
        {"DaoKe_", "DaoKe_", "DaoKe_", 100},
        {"FenShen_Wave_2_CiKe", "", "FenShen", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConfigFactory::KeyOf(c.name), c.key);
        auto record = factory.CreateUnitAttributes(c.name);
        // An unknown name still has to give a record, never null. The fatal check stops the test
        // before the dereferences below.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, c.recordName);
        EXPECT_EQ(record->maxHpBase, c.maxHpBase);
        // 100 hit points doubles as the sign of a default record, since the configured rows here
        // all expect 140. A new row for a configured unit that comes to 100 would wrongly be held
        // to these defaults.
        if (c.maxHpBase == 100) {
            EXPECT_EQ(record->stability, 1);
            EXPECT_EQ(record->killReward, 10);
            EXPECT_EQ(record->category, UnitCategory::Normal);
        }
    }
}

// Sets no difficulty and so relies on the fixture starting at the first one, where 200 hit points
// in the table become 200 × 0.7 = 140. Current hit points equal the maximum, so a fresh unit
// starts unhurt.
TEST_F(ConfigFactoryTest, AnOrdinaryUnitIsScaledAndGetsARandomPace) {
    auto r = factory.CreateUnitAttributes("DaoKe");
    EXPECT_EQ(r->category, UnitCategory::Normal);
    EXPECT_EQ(r->killReward, 20);
    EXPECT_EQ(r->stability, 20);
    EXPECT_EQ(r->atkBase, 15);
    EXPECT_EQ(r->spdBase, 40);
    EXPECT_EQ(r->GetHp(), 140);
    EXPECT_EQ(r->crtBonus, 15);
    // The pace is drawn at random for each record, so only its bounds can be checked; both 70 and
    // 120 are allowed.
    EXPECT_GE(r->moveSpdBase, 70);
    EXPECT_LE(r->moveSpdBase, 120);
    EXPECT_EQ(factory.CreateUnitAttributes("DuShi")->damageStyle, DamageStyle::NeiGong);
}

// gameMode counts from 0, so 1 is the second difficulty. Unlike an ordinary unit, the boss has one
// exact pace, hence an equality where the test above has a range.
TEST_F(ConfigFactoryTest, ABossAtTheSecondDifficultyKeepsItsPaceAndGetsItsPortrait) {
    PlayerData::GetInstance()->gameMode = 1;
    auto& library = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
    // The library has to be filled before the record is created, because the portrait is picked
    // from it at that moment. The six names differ so that the index shows: boss5 is the entry at
    // index 5, the last one.
    library.bossImages = {"boss0", "boss1", "boss2", "boss3", "boss4", "boss5"};
    auto r = factory.CreateUnitAttributes("MoZun");
    EXPECT_EQ(r->category, UnitCategory::Boss);
    EXPECT_EQ(r->maxHpBase, 6000);
    EXPECT_EQ(r->atkBase, 150);
    EXPECT_EQ(r->spdBase, 37);
    EXPECT_EQ(r->moveSpdBase, 150);
    EXPECT_EQ(r->crtBonus, 45);
    EXPECT_EQ(r->killReward, 600);
    EXPECT_EQ(r->portrait, "boss5");
}

// The reward has a kind as well as an amount, so both are checked. A building also has a pace of
// exactly 0 and no random draw, or the chest could wander off.
TEST_F(ConfigFactoryTest, TheTreasureChestPaysSpiritStones) {
    auto r = factory.CreateUnitAttributes("BaoXiang");
    EXPECT_TRUE(r->IsBuilding());
    EXPECT_EQ(r->killRewardKind, RewardKind::LingShi);
    EXPECT_EQ(r->killReward, 300);
    EXPECT_EQ(r->moveSpdBase, 0);
}

// The same numbers at modes 0 and 2 show that the player's record skips the difficulty scaling: at
// mode 0 an ordinary unit with 300 hit points would come out at 210.
TEST_F(ConfigFactoryTest, ThePlayersStartingRecordIsTheSameAtEveryDifficulty) {
    // The language is fixed first because the title is copied into the record in the current
    // language and then compared with a fresh lookup, which has to use the same one.
    TextTable::languageIndex = 0;
    for (int mode : {0, 2}) {
        PlayerData::GetInstance()->gameMode = mode;
        auto r = factory.CreateUnitAttributes(ConfigFactory::kPlayerKey);
        EXPECT_EQ(r->maxHpBase, 300);
        EXPECT_EQ(r->moveSpdBase, 140);
        EXPECT_EQ(r->hdBase, 200);
        EXPECT_EQ(r->weaponKind, UnitWeaponKind::shjm);
        EXPECT_EQ(r->weaponLevel, 3);
        EXPECT_EQ(r->category, UnitCategory::Normal);
        EXPECT_EQ(r->title, TextTable::GetText("player_title"));
        EXPECT_FALSE(r->description.empty());
    }
}

// Only bodyKind changes between rows while category keeps its default, so the answer has to come
// from bodyKind. The function returns true for what is not living, so Human and Animal are the
// false rows and a Boss body counts as not living.
TEST_F(ConfigFactoryTest, HumansAndAnimalsAreTheLivingKinds) {
    UnitAttributes r;
    struct Case {
        UnitCategory body;
        bool notLiving;
    } cases[] = {{UnitCategory::Human, false},
                 {UnitCategory::Animal, false},
                 {UnitCategory::Rock, true},
                 {UnitCategory::Boss, true}};
    for (const Case& c : cases) {
        r.bodyKind = c.body;
        EXPECT_EQ(ConfigFactory::IsNotHumanOrAnimal(r), c.notLiving) << int(c.body);
    }
}

// The class a configured skill is, or stands for while its own class is not built.
std::string ClassOf(const Skill& skill) {
    // A pointer dynamic_cast also succeeds for classes derived from the target, so the first match
    // wins. A skill class deriving from another one in this chain has to be tested before its
    // base, or it would be reported under the base's name.
    if (dynamic_cast<const GuardRegenSkill*>(&skill)) return "GuardRegenSkill";
    if (dynamic_cast<const SwellingBlastTrait*>(&skill)) return "SwellingBlastTrait";
    if (dynamic_cast<const BlastOnDeathTrait*>(&skill)) return "BlastOnDeathTrait";
    if (dynamic_cast<const StatusStateTrait*>(&skill)) return "StatusStateTrait";
    if (dynamic_cast<const PoisonTrait*>(&skill)) return "PoisonTrait";
    if (dynamic_cast<const AttachEffectTrait*>(&skill)) return "AttachEffectTrait";
    if (dynamic_cast<const StatGrowthTrait*>(&skill)) return "StatGrowthTrait";
    if (dynamic_cast<const StatusSkillTrait*>(&skill)) return "StatusSkillTrait";
    if (dynamic_cast<const SkillLeapStrike*>(&skill)) return "SkillLeapStrike";
    if (dynamic_cast<const SkillStunBlast*>(&skill)) return "SkillStunBlast";
    if (dynamic_cast<const LeapSlamSkill*>(&skill)) return "LeapSlamSkill";
    if (dynamic_cast<const SkillDashStrike*>(&skill)) return "SkillDashStrike";
    if (dynamic_cast<const SkillOrbVolley*>(&skill)) return "SkillOrbVolley";
    if (dynamic_cast<const TractionGrabSkill*>(&skill)) return "TractionGrabSkill";
    if (dynamic_cast<const LightningLiftSkill*>(&skill)) return "LightningLiftSkill";
    if (dynamic_cast<const PoisonLobSkill*>(&skill)) return "PoisonLobSkill";
    if (dynamic_cast<const LaserSkill*>(&skill)) return "LaserSkill";
    if (dynamic_cast<const SwallowSkill*>(&skill)) return "SwallowSkill";
    if (dynamic_cast<const SkillWindGust*>(&skill)) return "SkillWindGust";
    if (dynamic_cast<const SkillPounce*>(&skill)) return "SkillPounce";
    if (dynamic_cast<const SkillHornBlast*>(&skill)) return "SkillHornBlast";
    // Whatever no cast above recognised is named by the battle fixture's helper. A newly built
    // skill class needs its own line here before the roster test can tell it by type.
    return battle_testing::StandInClass(skill);
}

// Builds each unit at four difficulties and compares its skills by position, so the order in the
// configuration counts: ShanJun's trait has to come before its stun blast.
TEST_F(ConfigFactoryTest, EachRosterEntryFightsWithItsSkillsAtTheirLevels) {
    // -1 stands for the difficulty level + 1.
    using Skills = std::vector<std::pair<std::string, int>>;
    const std::vector<std::pair<const char*, Skills>> roster = {
        {"LouLuo", {}},
        {"DaoKe", {}},
        {"JianKe", {{"SkillLeapStrike", 1}}},
        {"BaoTu", {{"SwellingBlastTrait", 1}}},
        {"TieTong", {{"BlastOnDeathTrait", 1}}},
        {"WuSeng", {{"StatusStateTrait", -1}}},
        {"DuShi", {{"PoisonTrait", -1}}},
        {"CiKe", {{"AttachEffectTrait", 1}}},
        {"JuRen", {{"StatGrowthTrait", 1}}},
        {"HuWei", {{"GuardRegenSkill", 1}}},
        {"BaoXiang", {}},
        {"ShanJun", {{"StatusSkillTrait", 1}, {"SkillStunBlast", 1}}},
        {"BaWang", {{"LeapSlamSkill", 1}}},
        {"DaoWang", {{"SkillDashStrike", 1}}},
        {"XuanNv", {{"SkillOrbVolley", 1}}},
        {"LangWang", {}},
        {"MoZun", {{"TractionGrabSkill", 1}}},
        {"ZhuJue", {}},
        // The casters of the spare-skills scene.
        {"LeiShi", {{"LightningLiftSkill", 1}}},
        {"DuGuan", {{"PoisonLobSkill", 1}}},
        {"GuangShi", {{"LaserSkill", 1}}},
        {"TunTian", {{"SwallowSkill", 1}}},
        {"FengShi", {{"SkillWindGust", 1}}},
        {"BaoShou", {{"SkillPounce", 1}}},
        {"HaoJiao", {{"SkillHornBlast", 1}}},
    };
    // A unit added to the table without a row here stops the test at once instead of going
    // unchecked.
    ASSERT_EQ(roster.size(), factory.EntryCount());
    // Only WuSeng and DuShi carry -1, so their skills go through levels 1, 2, 3 and 4 as mode runs
    // from 0 to 3. The other skills have to stay at level 1 throughout, which a single difficulty
    // could not show.
    for (int mode = 0; mode <= 3; ++mode) {
        PlayerData::GetInstance()->gameMode = mode;
        for (const auto& [name, skills] : roster) {
            SCOPED_TRACE(std::string(name) + " at difficulty " + std::to_string(mode));
            auto record = factory.CreateUnitAttributes(name);
            // The sizes have to match before the loop indexes the record's skills by the expected
            // list's length. For a unit with an empty list this is the whole check.
            ASSERT_EQ(record->skills.size(), skills.size());
            for (std::size_t i = 0; i < skills.size(); ++i) {
                const Skill& s = *record->skills[i];
                EXPECT_EQ(ClassOf(s), skills[i].first);
                EXPECT_EQ(s.level, skills[i].second < 0 ? mode + 1 : skills[i].second);
            }
        }
    }
    // Every record gets skill objects of its own.
    auto a = factory.CreateUnitAttributes("HuWei");
    // Both records stay alive until the comparison, so the second skill cannot simply reuse the
    // address of a freed first one. Shared skill objects would let one unit's level or running
    // state leak into another's.
    auto b = factory.CreateUnitAttributes("HuWei");
    EXPECT_NE(a->skills.front(), b->skills.front());
}

// Installing an empty maker puts a known class into the not-built state. The error has to carry
// the name as it was asked for, Wave_2_JianKe, and not the bare key JianKe, so that the failing
// spawn can be found.
TEST_F(ConfigFactoryTest, ASkillClassNotBuiltYetIsAnErrorNamingItAndTheUnit) {
    // The call returns the maker it replaced. It is kept because the makers are reached through
    // static functions and so outlast this test.
    ConfigFactory::SkillMaker kept = ConfigFactory::ReplaceSkillMaker("SkillLeapStrike", {});
    try {
        factory.CreateUnitAttributes("Wave_2_JianKe");
        // Reached only when creation returns normally. ADD_FAILURE, like the EXPECTs in the
        // handler, records the failure and carries on, so the maker below is still put back.
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("SkillLeapStrike"), std::string::npos) << what;
        EXPECT_NE(what.find("Wave_2_JianKe"), std::string::npos) << what;
    }
    // Without this, each later test in the same run that creates a JianKe would fail with the
    // error provoked above.
    ConfigFactory::ReplaceSkillMaker("SkillLeapStrike", kept);
    // Units whose classes exist are not held up by it.
    EXPECT_EQ(factory.CreateUnitAttributes("HuWei")->skills.size(), 1u);
    // Only a class already in the table can have its maker replaced. A misspelt name throws
    // instead of quietly adding an entry.
    EXPECT_THROW(ConfigFactory::ReplaceSkillMaker("SkillNobodyWrote", {}), std::invalid_argument);
}

// Covers the classes a configuration may name, which is one more than the roster uses:
// SkillStunPulse is accepted although no unit in the roster test has it.
TEST_F(ConfigFactoryTest, EveryClassAConfigurationMayGiveIsInTheTable) {
    for (const char* name :
         {"SkillLeapStrike", "SwellingBlastTrait", "BlastOnDeathTrait", "StatusStateTrait",
          "PoisonTrait", "AttachEffectTrait", "StatGrowthTrait", "GuardRegenSkill",
          "StatusSkillTrait", "SkillStunBlast", "LeapSlamSkill", "SkillDashStrike",
          "SkillOrbVolley", "TractionGrabSkill", "SkillStunPulse", "LightningLiftSkill",
          "PoisonLobSkill", "LaserSkill", "SwallowSkill", "SkillWindGust", "SkillPounce",
          "SkillHornBlast"})
        EXPECT_TRUE(ConfigFactory::IsSkillClass(name)) << name;
    // With the 22 names above all found, the count shows that the table holds no others.
    EXPECT_EQ(ConfigFactory::SkillClassNames().size(), 22u);
    // The name has to match in full: GuardRegen is the start of GuardRegenSkill and is still
    // refused.
    EXPECT_FALSE(ConfigFactory::IsSkillClass("GuardRegen"));
}

}  // namespace

namespace {

// A table with a number no fight can hold names the unit, the field and the value.
TEST(ConfigFactoryTable, AStatBeyondItsRangeIsAnErrorNamingUnitFieldAndValue) {
    // Writes a one-unit table into a temporary asset root for each case and lets the factory load
    // it. A bad value has to fail at loading, with a message good enough to find it in the file.
    testing_support::TempDataDir dir;
    auto root = dir.path() / "assets";
    std::filesystem::create_directories(root / "data");
    // Each entry breaks one thing: a finite double far beyond any integer, a negative number in
    // the last stat, a reward above the 32-bit limit of 2147483647, and text where a number
    // belongs. The stats are named by index from 0, so -5 is reported as stats[6].
    struct Case {
        const char* entry;
        const char* expect;
    } cases[] = {
        {R"({"stats": [1e308, 1, 1, 1, 1, 1, 1]})", "'LouLuo' has stats[0] 1e+308"},
        {R"({"stats": [1, 1, 1, 1, 1, 1, -5]})", "'LouLuo' has stats[6] -5"},
        {R"({"stats": [1, 1, 1, 1, 1, 1, 1], "reward": 3000000000})", "'LouLuo' has reward"},
        {R"({"stats": [1, 1, 1, 1, 1, 1, 1], "crit": "lots"})", "'LouLuo' has crit \"lots\""},
    };
    for (const auto& c : cases) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the factory reads it. Opening it also empties the previous case's
        // table.
        std::ofstream(root / "data" / "unit_configs.json")
            << R"({"units": {"LouLuo": )" << c.entry << "}}";
        eng::Assets::SetRoot(root);
        // The factory keeps its table once loaded, so the old instance has to go or the next
        // GetInstance would not read the new file. The file and the root are in place before that
        // call.
        ConfigFactory::ResetInstance();
        try {
            ConfigFactory::GetInstance();
            ADD_FAILURE() << c.entry << " was accepted";
        } catch (const std::exception& e) {
            // Catches the common base class, since the message is what counts here. It has to name
            // the file as well as the unit and field.
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("unit_configs.json"), std::string::npos);
        }
    }
    // The root and the instance are shared by the whole process. Both are put back, or later tests
    // would look for their data in the temporary folder, whose last table is one the factory
    // rejects.
    eng::Assets::SetRoot({});
    ConfigFactory::ResetInstance();
}

}  // namespace
