/*
 * Checks that saved text survives interrupted writes and damaged files, and that preferences
 * survive a reload. A save replaces the main file and keeps the previous one as backup; a load
 * asks a caller's check about the main file first, then the backup, and sets rejected files aside.
 * Storage and Prefs are used through static calls, so each test makes its TempDataDir before
 * touching them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/prefs.hpp"
#include "engine/core/storage.hpp"
#include "support/test_scene.hpp"

using eng::Storage;
using testing_support::TempDataDir;

namespace {
std::string Read(const std::filesystem::path& p) { return Storage::ReadFile(p).value_or("<none>"); }
// rfind from position 0 can only match at the start, which makes this a prefix test: "good:1"
// passes, "goo" does not.
bool Valid(std::string_view t) { return t.rfind("good:", 0) == 0; }
}  // namespace

TEST(Storage, InterruptedSaveLeavesTheOldSaveReadable) {
    for (auto step : {Storage::SaveStep::BeforeWrite, Storage::SaveStep::MidWrite, Storage::SaveStep::BeforeRename}) {
        TempDataDir dir;
        ASSERT_TRUE(Storage::SaveAtomic("save/player.json", "good:1"));
        // Set only after the first save, which has to succeed. The throw stops the second save at
        // the chosen step, and SaveAtomic must turn it into false instead of letting it out.
        Storage::SetFaultHook([step](Storage::SaveStep s) {
            if (s == step) throw std::runtime_error("power cut");
        });
        EXPECT_FALSE(Storage::SaveAtomic("save/player.json", "good:2"));
        // The hook is shared state; left in place it would break saves in later tests too.
        Storage::SetFaultHook(nullptr);
        auto r = Storage::LoadWithBackup("save/player.json", Valid);
        EXPECT_EQ(r.source, Storage::Source::Main);
        EXPECT_EQ(r.text, "good:1");
        EXPECT_FALSE(std::filesystem::exists(Storage::PathOf("save/player.json.tmp")));
    }
}

TEST(Storage, SaveKeepsThePreviousFileAsBackup) {
    TempDataDir dir;
    ASSERT_TRUE(Storage::SaveAtomic("p.json", "good:1"));
    ASSERT_TRUE(Storage::SaveAtomic("p.json", "good:2"));
    EXPECT_EQ(Read(Storage::PathOf("p.json")), "good:2");
    // It takes two saves to get a backup, since the first has no earlier file to keep.
    EXPECT_EQ(Read(Storage::BackupPath(Storage::PathOf("p.json"))), "good:1");
}

TEST(Storage, BrokenMainFallsBackToBackupAndIsKeptAside) {
    TempDataDir dir;
    ASSERT_TRUE(Storage::SaveAtomic("p.json", "good:1"));
    ASSERT_TRUE(Storage::SaveAtomic("p.json", "good:2"));
    { std::ofstream(Storage::PathOf("p.json")) << "goo"; }  // truncated
    auto r = Storage::LoadWithBackup("p.json", Valid);
    EXPECT_EQ(r.source, Storage::Source::Backup);
    EXPECT_EQ(r.text, "good:1");
    ASSERT_EQ(r.keptAside.size(), 1u);
    EXPECT_EQ(Read(r.keptAside[0]), "goo");
    // A save after that keeps the good backup: the broken main is no longer in the way.
    ASSERT_TRUE(Storage::SaveAtomic("p.json", "good:3"));
    // Had "goo" still been the main file, this save would have made it the backup and lost
    // "good:1".
    EXPECT_EQ(Read(Storage::BackupPath(Storage::PathOf("p.json"))), "good:1");
}

TEST(Storage, BothBrokenGivesNothingAndKeepsBothFiles) {
    TempDataDir dir;
    { std::ofstream(Storage::PathOf("p.json")) << "junk"; }
    { std::ofstream(Storage::BackupPath(Storage::PathOf("p.json"))) << ""; }
    { std::ofstream(Storage::BackupPath(Storage::PathOf("p.json"))) << "more junk"; }
    // Neither "junk" nor "more junk" starts with "good:", so both files are rejected.
    auto r = Storage::LoadWithBackup("p.json", Valid);
    EXPECT_EQ(r.source, Storage::Source::None);
    EXPECT_EQ(r.keptAside.size(), 2u);
    for (const auto& p : r.keptAside) EXPECT_TRUE(std::filesystem::exists(p));
}

TEST(Prefs, RoundTripThroughTheFile) {
    TempDataDir dir;
    EXPECT_EQ(eng::Prefs::GetInt("language", -1), -1);
    eng::Prefs::SetInt("language", 1);
    eng::Prefs::SetFloat("speed", 1.8f);
    eng::Prefs::SetString("name", "少侠");
    // Makes the reads below come from the file, not from values still in memory.
    eng::Prefs::Reload();
    EXPECT_EQ(eng::Prefs::GetInt("language", -1), 1);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("speed", 0), 1.8f);
    EXPECT_EQ(eng::Prefs::GetString("name"), "少侠");
    EXPECT_EQ(eng::Prefs::GetInt("name", 5), 5);  // wrong kind reads the default
    eng::Prefs::DeleteKey("language");
    // Reloading again shows that the deletion reached the file as well.
    eng::Prefs::Reload();
    EXPECT_FALSE(eng::Prefs::HasKey("language"));
}
