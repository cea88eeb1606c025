// Level describers registered at start-up: an item of the kind gets its level text from the
// describer, with its quality as the level, in the chosen language; other kinds keep theirs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/equipment_item.hpp"
#include "core/text_table.hpp"
#include "engine/core/assets.hpp"
#include "skills/active/skill_wjj.hpp"
#include "support/test_scene.hpp"

namespace {

const std::string kTexts = std::string(JIANGHU_FIXTURE_DIR) + "/weapon_texts";

std::string MirrorLevel(int level) {
    std::string text = TextTable::GetText("test_level_mirror");
    text.replace(text.find("{0}"), 3, std::to_string(level * 2 + 1));
    return text;
}

class LevelDescriberTest : public ::testing::Test {
  protected:
    // The game's own texts and the test's text, in one folder.
    LevelDescriberTest() {
        namespace fs = std::filesystem;
        const fs::path folder = dataDir_.path() / "texts";
        fs::create_directories(folder);
        for (const fs::path& from : {eng::Assets::Root() / "texts", fs::path(kTexts)})
            for (const auto& e : fs::directory_iterator(from))
                fs::copy_file(e.path(), folder / e.path().filename());
        TextTable::LoadFolder(folder);
        saved_ = TextTable::languageIndex;
    }
    ~LevelDescriberTest() override {
        TextTable::languageIndex = saved_;
        EquipmentItem::ClearLevelDescribers();
        TextTable::ResetInstance();
    }
    testing_support::TempDataDir dataDir_;
    int saved_ = 0;
};

}  // namespace

TEST_F(LevelDescriberTest, ARegisteredDescriberGivesTheLevelTextInBothLanguages) {
    auto plain = [](EquipmentKind kind) {
        EquipmentItem item(2);
        item.SetKind(kind);
        return item.levelText;
    };
    const std::string plainMirror = plain(EquipmentKind::jing);
    {
        EquipmentItem::LevelDescriberRegistrar registrar(EquipmentKind::jing, MirrorLevel);
        struct Case {
            int language, quality;
            const char* text;
        } const cases[] = {
            {0, 1, "镜光 3 道"}, {1, 1, "3 beams of light"}, {1, 4, "9 beams of light"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            TextTable::languageIndex = c.language;
            EquipmentItem item(c.quality);
            item.SetKind(EquipmentKind::jing);
            EXPECT_EQ(item.levelText, c.text);
            EquipmentItem sword(c.quality);
            sword.SetKind(EquipmentKind::jian);
            // The sword keeps its own describer, its volley's.
            EXPECT_EQ(sword.levelText, SkillWJJ::DescriptionFor(c.quality));
        }
        // A describer set for the moment goes first, and clearing it brings back the
        // registered one.
        EquipmentItem::SetLevelDescriber(EquipmentKind::jing, [](int) { return "for now"; });
        EquipmentItem item(1);
        item.SetKind(EquipmentKind::jing);
        EXPECT_EQ(item.levelText, "for now");
        EquipmentItem::ClearLevelDescribers();
        item.SetKind(EquipmentKind::jing);
        EXPECT_EQ(item.levelText, "3 beams of light");
    }
    // The registrar gone, the kind has no describer again.
    EXPECT_EQ(plain(EquipmentKind::jing), plainMirror);
}
