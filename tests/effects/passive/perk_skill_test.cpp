// The perk classes' frame: what each is built with, its texts and the dodge perk's timer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

namespace {

// Holds the perk classes to one table: each row pairs a factory with the values expected of its
// perk, and the tests walk the rows, build a new perk and compare its fields and texts. A perk
// takes its icon and name while being built, from the template library and the text table, so the
// fixture prepares both first. The language index is shared static state, so a test that changes
// it puts it back.
struct PerkCase {
    const char* name;
    std::function<std::shared_ptr<PerkSkill>()> make;
    float interval;
    int powerKind;
    int image;
    // What LevelValues returns, in order. MoveSpeedPerk and MaxHpPerk have two values, the others
    // one.
    std::vector<int> atLevel1, atLevel2;
};

// Returns a factory and not a perk, because kPerks is filled before any fixture has made the
// library that the icon comes from.
template <class T>
std::function<std::shared_ptr<PerkSkill>()> Make() {
    return [] { return std::make_shared<T>(); };
}

const int W = DamageFlags::WaiGong, N = DamageFlags::NeiGong;
const std::vector<PerkCase> kPerks = {
    {"ThrowBJFJPerk", Make<ThrowBJFJPerk>(), 3, W, 0, {150}, {200}},
    {"SpeedPerk", Make<SpeedPerk>(), 3, W, 1, {115}, {130}},
    {"ThrowPKPerk", Make<ThrowPKPerk>(), 6, N, 6, {115}, {130}},
    {"FlyingKnifePerk", Make<FlyingKnifePerk>(), 5, W, 3, {170}, {220}},
    {"MoveSpeedPerk", Make<MoveSpeedPerk>(), 8, N, 8, {70, 5}, {90, 6}},
    {"InnerPowerPerk", Make<InnerPowerPerk>(), 8, N, 2, {115}, {130}},
    {"ThrowFHLPerk", Make<ThrowFHLPerk>(), 4, W, 4, {140}, {180}},
    {"InnerPowerPerkC", Make<InnerPowerPerkC>(), 4, N, 5, {180}, {260}},
    {"InnerPowerPerkB", Make<InnerPowerPerkB>(), 4, N, 9, {150}, {200}},
    {"AttackPerk", Make<AttackPerk>(), 3, W, 7, {200}, {250}},
    {"MaxHpPerk", Make<MaxHpPerk>(), 10, N, 27, {50, 30}, {70, 40}},
};

class PerkSkillTest : public core_testing::CoreTest {
  protected:
    PerkSkillTest() {
        auto& library = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        // The highest image number in the table is 27, so 28 names cover each row.
        for (int i = 0; i < 28; ++i) library.images.push_back("image" + std::to_string(i));
        TextTable::languageIndex = 1;
    }
    // The suffix makes the search stricter: a bare 5 would also be found inside 150.
    static std::string WithSuffix(int v) {
        return std::to_string(v) + TextTable::GetText(PerkSkill::kValueSuffixKey);
    }
};

TEST_F(PerkSkillTest, EachPerkStartsWithAFullTimerItsPowerKindIconAndName) {
    for (const PerkCase& c : kPerks) {
        SCOPED_TRACE(c.name);
        auto perk = c.make();
        EXPECT_FLOAT_EQ(perk->interval, c.interval);
        // The timer starts at its interval, so a new perk is due at once and not after a first
        // wait.
        EXPECT_FLOAT_EQ(perk->elapsed, c.interval);
        EXPECT_EQ(perk->powerKind, c.powerKind);
        EXPECT_EQ(perk->icon, "image" + std::to_string(c.image));
        EXPECT_EQ(perk->level, 1);
        EXPECT_EQ(perk->skillName, TextTable::GetText(perk->textKeys().name));
        EXPECT_EQ(perk->LevelValues(1), c.atLevel1);
        EXPECT_EQ(perk->LevelValues(2), c.atLevel2);
    }
}

TEST_F(PerkSkillTest, TheTextsShowTheValuesOfTheLevelAsked) {
    for (const PerkCase& c : kPerks) {
        SCOPED_TRACE(c.name);
        auto perk = c.make();
        // -1 asks for the perk's own level, which is still 1 here.
        const std::string now = perk->GetEffectText(-1);
        EXPECT_EQ(now, perk->GetEffectText(1));
        for (int v : c.atLevel1) EXPECT_NE(now.find(WithSuffix(v)), std::string::npos) << now;
        const std::string next = perk->GetDescription(2);
        const std::string& lead = TextTable::GetText(perk->textKeys().lead);
        EXPECT_EQ(next, lead + perk->GetEffectText(2));
        for (int v : c.atLevel2) EXPECT_NE(next.find(WithSuffix(v)), std::string::npos) << next;
        // A raised perk's current text follows its level.
        perk->SetLevel(2);
        EXPECT_EQ(perk->GetEffectText(-1), perk->GetEffectText(2));
        EXPECT_NE(perk->GetEffectText(-1), now);
    }
}

TEST_F(PerkSkillTest, EveryPerkTextExistsInBothLanguages) {
    for (const PerkCase& c : kPerks) {
        auto perk = c.make();
        for (const char* key :
             {perk->textKeys().name, perk->textKeys().lead, perk->textKeys().format}) {
            const auto& texts = TextTable::GetEntry(key);
            EXPECT_FALSE(texts[0].empty()) << key;
            EXPECT_FALSE(texts[1].empty()) << key;
        }
        // Chinese texts fill the same placeholders.
        TextTable::languageIndex = 0;
        // Level 3 lies beyond the table's two, and its text must format as well.
        EXPECT_NO_THROW(perk->GetDescription(3)) << c.name;
        TextTable::languageIndex = 1;
    }
}

TEST_F(PerkSkillTest, OnlyTheSpeedPerkMovesItsTimerOnADodge) {
    SpeedPerk speed;
    speed.elapsed = 1;
    speed.AdvanceTimer(0.3f);
    // Each call adds 0.3 of the interval of 3, so the timer goes 1, 1.9, 2.8, 3.7; it is not
    // capped at the interval.
    EXPECT_FLOAT_EQ(speed.elapsed, 1.9f);
    speed.AdvanceTimer(0.3f);
    speed.AdvanceTimer(0.3f);
    EXPECT_FLOAT_EQ(speed.elapsed, 3.7f);
    AttackPerk caltrops;
    caltrops.elapsed = 1;
    caltrops.AdvanceTimer(0.3f);
    // AttackPerk has the same interval of 3, so the speed perk's rule would have given 1.9 here.
    EXPECT_FLOAT_EQ(caltrops.elapsed, 1);
}

TEST_F(PerkSkillTest, WithoutALibraryAPerkHasNoIcon) {
    // Clearing the scene takes the fixture's library away. The perk is built only afterwards,
    // since the icon is looked up during construction.
    scene.Clear();
    EXPECT_EQ(TemplateLibrary::instance, nullptr);
    EXPECT_TRUE(SpeedPerk().icon.empty());
}

}  // namespace
