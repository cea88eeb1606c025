// The level descriptions of the cauldron, the staff, the mirror and the gourd, as an item of
// their kind shows them, in both languages.
#include <gtest/gtest.h>

#include <string>

#include "core/equipment_item.hpp"
#include "core/game_util.hpp"
#include "core/text_table.hpp"

namespace {

std::string H(const std::string& v) {
    return "<color=#FFD24A>" + v + "</color>";
}

class CompanionDescribersTest : public ::testing::Test {
  protected:
    CompanionDescribersTest() { TextTable::ResetInstance(); }
    ~CompanionDescribersTest() override {
        TextTable::ResetInstance();
        TextTable::languageIndex = 1;
    }
    static std::string Describe(EquipmentKind kind, int level) {
        EquipmentItem item(level);
        item.SetKind(kind);
        return item.levelText;
    }
};

}  // namespace

TEST_F(CompanionDescribersTest, EachKindDescribesItsFourLevelsInBothLanguages) {
    struct Case {
        EquipmentKind kind;
        const char* en;
        const char* zh;
    } const cases[] = {
        {EquipmentKind::ding, "refines {0} of its HP", "每0.3秒炼化{0}点气血"},
        {EquipmentKind::zhang, "for {0} of inner power, slowing by {1}", "减速{1}"},
        {EquipmentKind::jing, "dealing {0} of inner power", "造成内力{0}的伤害"},
        {EquipmentKind::hulu, "foes inside take {1} more", "受到的内功伤害提高{1}"},
    };
    for (int level = 1; level <= 4; ++level) {
        const std::string n[] = {std::to_string(level * 7 + 7),
                                 std::to_string(level * 30 + 100) + "%",
                                 std::to_string(level * 5 + 10) + "%",
                                 std::to_string(level * 8 + 30) + "%",
                                 std::to_string(level * 5 + 30) + "%",
                                 std::to_string(level * 10 + 20) + "%"};
        const std::string expected[][2] = {
            {H(n[0]), ""}, {H(n[1]), H(n[2])}, {H(n[3]), ""}, {H(n[4]), H(n[5])}};
        for (int language : {0, 1}) {
            TextTable::languageIndex = language;
            for (std::size_t i = 0; i < std::size(cases); ++i) {
                SCOPED_TRACE(std::to_string(level) + " " + std::to_string(language) + " " +
                             std::to_string(i));
                std::string pattern = language == 1 ? cases[i].en : cases[i].zh;
                for (int k = 0; k < 2; ++k) {
                    const std::string mark = "{" + std::to_string(k) + "}";
                    if (auto at = pattern.find(mark); at != std::string::npos)
                        pattern.replace(at, mark.size(), expected[i][k]);
                }
                EXPECT_NE(Describe(cases[i].kind, level).find(pattern), std::string::npos)
                    << Describe(cases[i].kind, level);
            }
        }
    }
}
