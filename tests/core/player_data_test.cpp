/*
 * Takes the player's data through creation, saving, damage on disk and loading again.
 * DataFileStore reads the main save file, then the backup, then falls back to defaults, and
 * lastLoadSource tells which one was used. PlayerData turns the loaded table into a bag and finds
 * the worn items by the marker in each item's label. Both are singletons, so Restart drops them to
 * make sure that what a test reads back came from disk. Unreadable files are set aside under
 * another name, not deleted.
 */
#include "core/player_data.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data_file_store.hpp"
#include "core/text_table.hpp"
#include "engine/core/random.hpp"
#include "engine/core/storage.hpp"
#include "support/test_scene.hpp"

namespace fs = std::filesystem;
using eng::Storage;

namespace {

class PlayerDataTest : public ::testing::Test {
  protected:
    PlayerDataTest() {
        // A fixed seed makes the rolled items the same in each run.
        eng::Random::Seed(77);
        PlayerData::ResetInstance();
        DataFileStore::ResetInstance();
    }
    ~PlayerDataTest() override {
        // Runs before dir_ is destroyed, since members go after the destructor body, so both
        // singletons are dropped while their folder still exists.
        PlayerData::ResetInstance();
        DataFileStore::ResetInstance();
        eng::Random::ClearScript();
    }

    static fs::path MainPath() { return DataFileStore::GetInstance().SavePath(); }
    static fs::path BackupPath() { return Storage::BackupPath(MainPath()); }
    static void WriteFile(const fs::path& p, const std::string& text) {
        // A test may write a broken file before any save has made the folder.
        fs::create_directories(p.parent_path());
        // Binary mode keeps the bytes as given, so the kept-aside text can be compared exactly.
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string ReadFile(const fs::path& p) {
        // The marker text tells a missing file from an empty one, which is a case of its own
        // below.
        return Storage::ReadFile(p).value_or("<missing>");
    }
    // Files beside the save whose names mark them as kept aside.
    static std::vector<std::string> KeptAsideTexts() {
        std::vector<std::string> texts;
        for (const auto& e : fs::directory_iterator(MainPath().parent_path())) {
            if (e.path().filename().string().find(".broken-") != std::string::npos) {
                texts.push_back(ReadFile(e.path()));
            }
        }
        // Directory order is not specified, so the texts are sorted to compare with a fixed list.
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    // A fresh program start: no instance in memory, the store re-created, then the hub's load.
    static std::shared_ptr<PlayerData> Restart() {
        PlayerData::ResetInstance();
        DataFileStore::ResetInstance();
        return DataFileStore::GetInstance().LoadGameData();
    }
    // A player with a few items in every saved slot.
    static std::shared_ptr<PlayerData> RichPlayer() {
        auto data = PlayerData::GetInstance();
        data->InitItemList();
        // Put in front of the main weapon so that no slot can be restored by position alone. The
        // bag ends up as dun, jian, hulu, ping, jing.
        data->bag.insert(data->bag.begin(), data->CreateItem(3, EquipmentKind::dun));
        data->bag.push_back(data->CreateItem(4, EquipmentKind::ping));
        data->bag.push_back(data->CreateItem(2, EquipmentKind::jing));
        data->PickSkillRecord();
        data->PickSecondaryRecord();
        data->spiritStones = 4321;
        data->bossRecord = 12;
        data->unlockedModes = 3;
        // Set to something other than 0 to show later that a load does not bring it back.
        data->gameMode = 2;
        return data;
    }
    static std::vector<eng::Data> BagTables(const PlayerData& d) {
        std::vector<eng::Data> out;
        // Items are compared by their saved tables because a load creates new objects, whose
        // pointers differ.
        for (const auto& item : d.bag) out.push_back(item->ToTable());
        return out;
    }

    testing_support::TempDataDir dir_;
};

TEST_F(PlayerDataTest, FirstRunGivesTheStartingItemsAndWritesAReadableFile) {
    auto data = DataFileStore::GetInstance().LoadGameData();
    EXPECT_EQ(DataFileStore::GetInstance().lastLoadSource, Storage::Source::None);
    EXPECT_EQ(PlayerData::GetInstance(), data);
    EXPECT_TRUE(data->bag.empty());
    data->InitItemList();
    data->PickSkillRecord();
    ASSERT_EQ(data->bag.size(), 2u);
    EXPECT_EQ(data->bag[0]->kind, EquipmentKind::jian);
    EXPECT_EQ(data->bag[0]->quality, 1);
    EXPECT_EQ(data->bag[0]->label, PlayerData::kMainMarker);
    EXPECT_EQ(data->bag[1]->kind, EquipmentKind::hulu);
    EXPECT_EQ(data->bag[1]->quality, 1);
    EXPECT_EQ(data->bag[1]->label, PlayerData::kSupportMarker);
    EXPECT_EQ(data->mainWeapon, data->bag[0]);
    EXPECT_EQ(data->supportItem, data->bag[1]);
    EXPECT_FALSE(data->secondWeapon);  // the gourd has no active skill
    EXPECT_EQ(data->spiritStones, 1000);
    EXPECT_EQ(data->unlockedModes, 0);
    ASSERT_TRUE(data->SaveRecords());

    // One JSON object on one line, with the bag as JSON text inside it.
    std::string text = ReadFile(MainPath());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // The first newline is also the last character, so the file is a single line.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    eng::Data table = eng::Data::Parse(text, "save");
    // The bag is a string that holds JSON, so it has to be parsed a second time to count its
    // items.
    ASSERT_TRUE(table["bag"].IsString());
    EXPECT_EQ(eng::Data::Parse(table["bag"].AsString(), "bag").size(), 2u);
    EXPECT_EQ(table["spiritStones"].AsInt(), 1000);
    // ReadSaveText returns the line without its closing newline.
    EXPECT_EQ(DataFileStore::GetInstance().ReadSaveText(), text.substr(0, text.size() - 1));
    EXPECT_FALSE(DataFileStore::GetInstance().ReadSaveText(".none").has_value());

    auto again = Restart();
    EXPECT_EQ(DataFileStore::GetInstance().lastLoadSource, Storage::Source::Main);
    ASSERT_EQ(again->bag.size(), 2u);
    EXPECT_EQ(again->mainWeapon, again->bag[0]);
    EXPECT_EQ(again->supportItem, again->bag[1]);
    EXPECT_EQ(again->spiritStones, 1000);
    again->InitItemList();  // a bag with items is left alone
    EXPECT_EQ(again->bag.size(), 2u);
}

TEST_F(PlayerDataTest, SaveThenLoadKeepsBagOrderStatsAndSlots) {
    auto data = RichPlayer();
    ASSERT_TRUE(data->secondWeapon);
    ASSERT_TRUE(data->extraItem);
    const auto tables = BagTables(*data);
    // Turns a slot's pointer into its place in the bag. The place survives a reload, the pointer
    // does not.
    const auto index = [](const PlayerData& d, const EquipmentItemPtr& p) {
        return std::find(d.bag.begin(), d.bag.end(), p) - d.bag.begin();
    };
    const auto mainAt = index(*data, data->mainWeapon);
    const auto secondAt = index(*data, data->secondWeapon);
    const auto supportAt = index(*data, data->supportItem);
    const auto extraAt = index(*data, data->rememberedExtra);
    ASSERT_TRUE(data->SaveRecords());

    auto loaded = Restart();
    // data is still held here, so its address cannot be reused and a different pointer proves that
    // a new player was built.
    ASSERT_NE(loaded, data);
    EXPECT_EQ(BagTables(*loaded), tables);
    EXPECT_EQ(loaded->mainWeapon, loaded->bag[mainAt]);
    EXPECT_EQ(loaded->secondWeapon, loaded->bag[secondAt]);
    EXPECT_EQ(loaded->supportItem, loaded->bag[supportAt]);
    EXPECT_EQ(loaded->rememberedExtra, loaded->bag[extraAt]);
    // A load fills only rememberedExtra; PickSecondaryRecord then puts that item into extraItem.
    EXPECT_FALSE(loaded->extraItem);  // opened again only by the hub
    loaded->PickSecondaryRecord();
    EXPECT_EQ(loaded->extraItem, loaded->rememberedExtra);
    EXPECT_EQ(loaded->spiritStones, 4321);
    EXPECT_EQ(loaded->bossRecord, 12);
    EXPECT_EQ(loaded->unlockedModes, 3);
    EXPECT_EQ(loaded->gameMode, 0);  // the chosen mode is not saved
    EXPECT_TRUE(loaded->firstDropPending);
}

TEST_F(PlayerDataTest, ADuplicateMarkerResolvesToTheLaterItem) {
    eng::Data bag = eng::Data::MakeArray();
    for (int q : {1, 2, 3}) {
        eng::Data item = eng::Data::MakeObject();
        item["kind"] = static_cast<int>(EquipmentKind::chui);
        item["quality"] = q;
        item["label"] = PlayerData::kMainMarker;
        bag.push_back(item);
    }
    eng::Data table = eng::Data::MakeObject();
    // Dumped to text because the loader expects the bag in the form the save file has.
    table["bag"] = bag.Dump();
    auto data = PlayerData::LoadFromTable(table);
    ASSERT_EQ(data->bag.size(), 3u);
    EXPECT_EQ(data->mainWeapon, data->bag[2]);
    // Only the wearer keeps the marker, so the next save has one per slot.
    EXPECT_TRUE(data->bag[0]->label.empty());
    EXPECT_TRUE(data->bag[1]->label.empty());
    EXPECT_EQ(data->bag[2]->label, PlayerData::kMainMarker);
}

TEST_F(PlayerDataTest, AFailureAtAnySaveStepLeavesTheLastGoodSave) {
    for (auto step : {Storage::SaveStep::BeforeWrite, Storage::SaveStep::MidWrite,
                      Storage::SaveStep::BeforeRename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Each step gets its own folder and new singletons, so a save from the step before cannot
        // pass for the good one.
        testing_support::TempDataDir fresh;
        DataFileStore::ResetInstance();
        PlayerData::ResetInstance();
        auto data = RichPlayer();
        ASSERT_TRUE(data->SaveRecords());
        const auto goodTables = BagTables(*data);

        // The player earns more, and the power fails while that is written.
        data->spiritStones = 99999;
        // Inserting at the front shifts every other item, so any mix of the old and new bag would
        // show in the tables.
        data->bag.insert(data->bag.begin(), data->CreateItem(4, EquipmentKind::fu));
        Storage::SetFaultHook([step](Storage::SaveStep s) {
            if (s == step) throw std::runtime_error("power cut");
        });
        // The error thrown by the hook does not leave SaveRecords; the caller sees it as false.
        EXPECT_FALSE(data->SaveRecords());
        // Cleared before the reload, or the later save in this pass would fail at the same step.
        Storage::SetFaultHook(nullptr);

        auto loaded = Restart();
        // Main, not Backup: the interrupted save has not touched the main file at any of the three
        // steps.
        EXPECT_EQ(DataFileStore::GetInstance().lastLoadSource, Storage::Source::Main);
        EXPECT_EQ(loaded->spiritStones, 4321);
        EXPECT_EQ(BagTables(*loaded), goodTables);
        EXPECT_TRUE(KeptAsideTexts().empty());

        // The next save goes through normally.
        loaded->spiritStones = 5;
        ASSERT_TRUE(loaded->SaveRecords());
        EXPECT_EQ(Restart()->spiritStones, 5);
    }
}

TEST_F(PlayerDataTest, AnUnreadableMainFileLoadsFromTheBackupAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Some of these parse in part. "bag not a list" is a valid object with 5 stones, yet the
    // expected result is the backup's 4321: one unreadable part rejects the whole file, so values
    // from two saves are not mixed.
    const std::vector<Case> cases = {
        {"truncated", "{\"bag\":\"[{\\\"kind\\\":0,\\\"qua"},
        {"not JSON", "\x01\x02 garbage \xff"},
        {"empty", ""},
        {"not an object", "[1,2,3]\n"},
        {"bag not a list", "{\"bag\":\"{oops\",\"spiritStones\":5}\n"},
        // Far deeper than any save: read recursively it would overflow the stack.
        {"nested too deep", "{\"spiritStones\":5,\"x\":" + std::string(100000, '[') +
                                std::string(100000, ']') + "}\n"},
        {"bag nested too deep",
         "{\"bag\":\"" + std::string(100000, '[') + std::string(100000, ']') + "\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDataDir fresh;
        DataFileStore::ResetInstance();
        PlayerData::ResetInstance();
        auto data = RichPlayer();
        ASSERT_TRUE(data->SaveRecords());  // becomes the backup
        const auto goodTables = BagTables(*data);
        data->spiritStones = 7000;
        // The second save moves the first one, with 4321 stones, into the backup. Only then is the
        // main file, with 7000, overwritten by the broken text.
        ASSERT_TRUE(data->SaveRecords());
        WriteFile(MainPath(), c.text);

        auto loaded = Restart();
        EXPECT_EQ(DataFileStore::GetInstance().lastLoadSource, Storage::Source::Backup);
        EXPECT_EQ(loaded->spiritStones, 4321);
        EXPECT_EQ(BagTables(*loaded), goodTables);
        // The broken file is kept byte for byte, and just once.
        EXPECT_EQ(KeptAsideTexts(), std::vector<std::string>{c.text});

        // Saving again keeps the kept-aside file and the good backup.
        ASSERT_TRUE(loaded->SaveRecords());
        EXPECT_EQ(KeptAsideTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(Restart()->spiritStones, 4321);
    }
}

TEST_F(PlayerDataTest, AMissingMainFileLoadsFromTheBackup) {
    auto data = RichPlayer();
    ASSERT_TRUE(data->SaveRecords());
    data->spiritStones = 1;
    ASSERT_TRUE(data->SaveRecords());
    fs::remove(MainPath());
    // The removed main file had 1 and the backup has 4321, so the number shows which one was read.
    EXPECT_EQ(Restart()->spiritStones, 4321);
    EXPECT_EQ(DataFileStore::GetInstance().lastLoadSource, Storage::Source::Backup);
}

TEST_F(PlayerDataTest, BothFilesBrokenGivesDefaultsAndKeepsBothOnDisk) {
    // No save has been made yet, so both files exist only through these writes.
    WriteFile(MainPath(), "{\"spiritStones\":");
    WriteFile(BackupPath(), "not json at all");
    auto data = Restart();
    EXPECT_EQ(DataFileStore::GetInstance().lastLoadSource, Storage::Source::None);
    EXPECT_TRUE(data->bag.empty());
    EXPECT_EQ(data->spiritStones, 1000);
    // The list is in sorted order: "n" comes before "{".
    EXPECT_EQ(KeptAsideTexts(),
              (std::vector<std::string>{"not json at all", "{\"spiritStones\":"}));

    // The new player's first save never overwrites what was kept aside.
    data->InitItemList();
    ASSERT_TRUE(data->SaveRecords());
    EXPECT_EQ(KeptAsideTexts().size(), 2u);
    EXPECT_EQ(Restart()->bag.size(), 2u);
}

TEST_F(PlayerDataTest, CountersAreClampedOrKeptAtTheirDefaults) {
    struct Case {
        const char* json;
        int stones, record, modes;
    };
    const int kMax = std::numeric_limits<int>::max();
    // Numbers in strings are read, fractions are cut (12.9 gives 12) and values outside the range
    // go to its nearest end: -5 stones become 0, mode 9 becomes 3, and 1e12 becomes the largest
    // int. Values that are not numbers at all leave the default, 1000 for the stones and 0 for the
    // other two.
    const Case cases[] = {
        {R"({"spiritStones":"77","bossRecord":"3","unlockedModes":"2"})", 77, 3, 2},
        {R"({"spiritStones":-5,"bossRecord":-1,"unlockedModes":9})", 0, 0, 3},
        {R"({"spiritStones":1e12,"bossRecord":99999999999,"unlockedModes":-2})", kMax, kMax, 0},
        {R"({"spiritStones":"lots","bossRecord":null,"unlockedModes":[1]})", 1000, 0, 0},
        {R"({"spiritStones":12.9})", 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto data = PlayerData::LoadFromTable(eng::Data::Parse(c.json, "test"));
        EXPECT_EQ(data->spiritStones, c.stones);
        EXPECT_EQ(data->bossRecord, c.record);
        EXPECT_EQ(data->unlockedModes, c.modes);
    }
}

TEST_F(PlayerDataTest, LoadedItemsAreCheckedAndTheMainSlotIsRepaired) {
    // Item 0: unknown kind, kept. Item 1: quality 12, clamped. Item 2: not an object, dropped.
    // Item 3: a gourd marked as main weapon (cannot be one), marker cleared. Item 4: a fan,
    // the first item that can be the main weapon.
    const char* bag = R"([{"kind":33,"atk":4},{"kind":8,"quality":12,"rolled":"6_6_77"},5,)"
                      R"({"kind":1,"label":"main"},{"kind":4,"label":"nonsense"}])";
    eng::Data table = eng::Data::MakeObject();
    table["bag"] = bag;
    auto data = PlayerData::LoadFromTable(table);
    // With item 2 dropped the later ones move up, so the gourd is bag[2] and the fan bag[3].
    ASSERT_EQ(data->bag.size(), 4u);
    EXPECT_EQ(static_cast<int>(data->bag[0]->kind), 33);
    EXPECT_EQ(data->bag[0]->atk, 4);
    EXPECT_EQ(data->bag[1]->quality, 4);
    // Three rolled numbers, one of them a repeat, leave a single kind: entries that cannot be used
    // are skipped without losing the item.
    EXPECT_EQ(data->bag[1]->rolledKinds, std::vector<StatKind>{StatKind::atk});
    EXPECT_TRUE(data->bag[2]->label.empty());
    // The gourd could be a support item, but a wrong marker is only cleared, not moved to the slot
    // that would fit.
    EXPECT_FALSE(data->supportItem);
    EXPECT_EQ(data->mainWeapon, data->bag[3]);
    // The unknown label is replaced by the marker of the slot the repair gave it.
    EXPECT_EQ(data->bag[3]->label, PlayerData::kMainMarker);
}

TEST_F(PlayerDataTest, ABagWithoutAnyWeaponGetsANewFirstRunMainWeapon) {
    eng::Data table = eng::Data::MakeObject();
    table["bag"] = R"([{"kind":1,"label":"support"},{"kind":7}])";
    auto data = PlayerData::LoadFromTable(table);
    ASSERT_EQ(data->bag.size(), 3u);
    EXPECT_EQ(data->supportItem, data->bag[0]);
    // The new weapon goes to the end, so the saved items keep their places.
    EXPECT_EQ(data->mainWeapon, data->bag[2]);
    EXPECT_EQ(data->mainWeapon->kind, EquipmentKind::jian);
    EXPECT_EQ(data->mainWeapon->quality, 1);
    EXPECT_EQ(data->mainWeapon->rolledKinds.size(), 3u);

    // An empty saved bag is left for the first-run items instead.
    table["bag"] = "";
    auto empty = PlayerData::LoadFromTable(table);
    // InitItemList leaves a bag with items alone, so a weapon added by the repair here would cost
    // the player the starting gourd.
    EXPECT_TRUE(empty->bag.empty());
    EXPECT_FALSE(empty->mainWeapon);
}

TEST_F(PlayerDataTest, CreateItemCapsTheQuality) {
    auto data = PlayerData::GetInstance();
    auto item = data->CreateItem(7, EquipmentKind::zhang);
    EXPECT_EQ(item->quality, 4);
    EXPECT_EQ(item->kind, EquipmentKind::zhang);
    // The number of rolled kinds follows the capped quality: 6 at quality 4, against 3 at quality
    // 1.
    EXPECT_EQ(item->rolledKinds.size(), 6u);
    EXPECT_TRUE(data->bag.empty());  // not added to the bag
}

TEST_F(PlayerDataTest, TheFirstRandomDropIsAWeaponWithASkillOnlyOnce) {
    const std::set<EquipmentKind> firstDrops = {EquipmentKind::dun, EquipmentKind::shan,
                                                EquipmentKind::fu, EquipmentKind::chui};
    // Twenty seeds, each with a new player, because a single lucky draw would prove nothing about
    // the limit to these four kinds.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        eng::Random::Seed(seed);
        PlayerData data;
        EXPECT_TRUE(firstDrops.count(data.CreateRandomRecord(2)->kind));
        EXPECT_FALSE(data.firstDropPending);
    }
    // Later drops, and every drop once a second weapon is worn, may be of any kind.
    PlayerData data;
    data.InitItemList();
    // With this slot filled the first-drop rule does not apply, and the flag is still set after
    // all the draws, as it was not used up.
    data.secondWeapon = data.CreateItem(1, EquipmentKind::dun);
    std::set<EquipmentKind> seen;
    // The generator runs on from the last seed above, so the 200 draws repeat in each run. They
    // are enough for all ten kinds to turn up.
    for (int i = 0; i < 200; ++i) seen.insert(data.CreateRandomRecord(1)->kind);
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_TRUE(data.firstDropPending);
}

TEST_F(PlayerDataTest, PickSkillRecordTakesTheFirstOtherWeaponWithASkill) {
    auto data = PlayerData::GetInstance();
    data->InitItemList();
    data->bag.push_back(data->CreateItem(1, EquipmentKind::ping));
    auto hammer = data->CreateItem(1, EquipmentKind::chui);
    data->bag.push_back(hammer);
    // The bag is now jian, hulu, ping, chui, shan. The jian is the main weapon and the next two
    // have no active skill, so the chui is taken; the shan would fit too but comes later.
    data->bag.push_back(data->CreateItem(1, EquipmentKind::shan));
    data->PickSkillRecord();
    EXPECT_EQ(data->secondWeapon, hammer);
    EXPECT_EQ(hammer->label, PlayerData::kSecondMarker);
    data->PickSkillRecord();  // already filled
    EXPECT_EQ(data->secondWeapon, hammer);
}

TEST_F(PlayerDataTest, PickSecondaryRecordPrefersTheRememberedItem) {
    auto data = PlayerData::GetInstance();
    data->InitItemList();
    auto vase = data->CreateItem(1, EquipmentKind::ping);
    auto mirror = data->CreateItem(1, EquipmentKind::jing);
    data->bag.push_back(vase);
    data->bag.push_back(mirror);
    data->PickSecondaryRecord();
    EXPECT_EQ(data->extraItem, vase);  // the first item without a skill that is not the support
    EXPECT_EQ(data->rememberedExtra, vase);
    EXPECT_EQ(vase->label, PlayerData::kExtraMarker);
    // Empties the open slot and points the memory at the mirror. The vase still comes first in the
    // bag, so only the memory can lead to the mirror.
    data->extraItem = nullptr;
    data->rememberedExtra = mirror;
    data->PickSecondaryRecord();
    EXPECT_EQ(data->extraItem, mirror);
}

}  // namespace
