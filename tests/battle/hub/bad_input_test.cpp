// Broken saves, broken preferences and a failing disk: the hub says what happened, names the
// file it kept, keeps every broken file on disk and loses no good data.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/prefs.hpp"
#include "hub_fixture.hpp"

namespace {

class BadInputTest : public hub_testing::HubTest {
  protected:
    // A first run, then a second save with 1234 stones: the backup holds the first one.
    void TwoGoodSaves() {
        Hub();
        PlayerData::GetInstance()->spiritStones = 1234;
        ASSERT_TRUE(PlayerData::GetInstance()->SaveRecords());
        Restart();
    }
    std::filesystem::path BackupPath() { return eng::Storage::BackupPath(SavePath()); }
    // Every file of the save folder that was moved aside, with its text.
    std::vector<std::pair<std::string, std::string>> KeptAside(const std::filesystem::path& dir) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (name.find(".broken-") != std::string::npos)
                out.emplace_back(name, eng::Storage::ReadFile(e.path()).value_or(""));
        }
        return out;
    }
};

struct BrokenSave {
    const char* name;
    const char* main;    // null: left as it is
    const char* backup;  // null: left as it is
    const char* tipKey;
    int stones;  // what the hub starts with
    int keptFiles;
};

TEST_F(BadInputTest, ABrokenSaveIsKeptAsideNamedInATipAndTheBestDataLoads) {
    const BrokenSave cases[] = {
        {"truncated save", "{\"bag\":\"[{\\\"kind\\\":0", nullptr, "hub_tip_loaded_backup", 1000,
         1},
        {"not JSON", "this is no save", nullptr, "hub_tip_loaded_backup", 1000, 1},
        {"both broken", "{\"bag\":", "<<>>", "hub_tip_loaded_defaults", 1000, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoGoodSaves();
        if (c.main) WriteFile(SavePath(), c.main);
        if (c.backup) WriteFile(BackupPath(), c.backup);
        UnitInfoPanel& hub = Hub();
        ASSERT_TRUE(TipShown());
        const std::string tip = TipText();
        const std::string prefix = TextTable::GetText(c.tipKey).substr(0, 12);
        EXPECT_EQ(tip.rfind(prefix, 0), 0u) << tip;
        auto kept = KeptAside(SavePath().parent_path());
        ASSERT_EQ(static_cast<int>(kept.size()), c.keptFiles);
        for (const auto& [name, text] : kept) {
            EXPECT_NE(tip.find(name), std::string::npos) << name << " not named in: " << tip;
            EXPECT_TRUE(text == (c.main ? c.main : "") || text == (c.backup ? c.backup : ""))
                << name << " holds " << text;
        }
        EXPECT_EQ(PlayerData::GetInstance()->spiritStones, c.stones);
        EXPECT_TRUE(PlayerData::GetInstance()->mainWeapon);
        EXPECT_TRUE(Shown(hub.object().FindChild("Canvas")));
        Restart();
        std::filesystem::remove_all(SavePath().parent_path());
    }
}

TEST_F(BadInputTest, ABrokenPreferenceFileGivesTheDefaultsAndIsKeptAside) {
    eng::Prefs::SetInt(TextTable::kLanguageKey, 1);
    const auto prefs = eng::Storage::PathOf(eng::Prefs::kFileName);
    WriteFile(prefs, "{\"language\": 1, \"music\": ");
    std::filesystem::remove(eng::Storage::BackupPath(prefs));
    eng::Prefs::Reload();
    UnitInfoPanel& hub = Hub();
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(TextTable::languageIndex, 0);  // back to the default
    EXPECT_TRUE(hub.audioSource->enabled());
    const std::string tip = TipText();
    EXPECT_EQ(tip.rfind(TextTable::GetText("hub_tip_prefs_reset").substr(0, 12), 0), 0u) << tip;
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(prefs.parent_path())) {
        std::string name = e.path().filename().string();
        if (name.rfind(eng::Prefs::kFileName, 0) != 0 || name.find(".broken-") == std::string::npos)
            continue;
        ++kept;
        EXPECT_NE(tip.find(name), std::string::npos) << name;
        EXPECT_EQ(eng::Storage::ReadFile(e.path()).value_or(""), "{\"language\": 1, \"music\": ");
    }
    EXPECT_EQ(kept, 1);

    // The notice is given once: the hub seen again in the same run says nothing.
    scene.Load("hub");
    Frames(1);
    EXPECT_FALSE(TipShown());
}

TEST_F(BadInputTest, AFailedWriteTellsThatTheLastSaveStandsAndLeavesIt) {
    TwoGoodSaves();
    const std::string good = *SaveText();
    eng::Storage::SetFaultHook([](eng::Storage::SaveStep s) {
        if (s == eng::Storage::SaveStep::MidWrite) throw std::runtime_error("disk full");
    });
    UnitInfoPanel& hub = Hub();
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(TipText(), TextTable::GetText("hub_tip_save_failed"));
    EXPECT_EQ(*SaveText(), good);
    CloseTip();

    // A failed equip keeps the game going and the file as it was.
    hub.OpenMainWeaponSlot();
    Press(hub.btnSlt);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(*SaveText(), good);
    eng::Storage::SetFaultHook(nullptr);
    CloseTip();
    hub.OpenMainWeaponSlot();
    Press(hub.btnBack);
    EXPECT_FALSE(TipShown());
    EXPECT_NE(SaveText()->find("1234"), std::string::npos);
}

}  // namespace
