#pragma once
// A hub-scene test: the real hub scene over a fresh data folder, with every game-wide holder
// fresh, and helpers to read what the player sees and to press what the player presses.
#include <filesystem>
#include <optional>
#include <string>

#include "../battle_fixture.hpp"
#include "battle/hub/unit_info_panel.hpp"
#include "battle/ui/select_layout.hpp"
#include "battle/ui/settings_panel.hpp"
#include "battle/ui/tip_layout.hpp"
#include "core/data_file_store.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/storage.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace hub_testing {

inline void ResetHubWide() {
    battle_testing::ResetGameWide();
    DataFileStore::ResetInstance();
    UnitInfoPanel::unit.reset();
    eng::Audio::ResumeAll();
    eng::Screen::Reset();
}

class HubTest : public testing_support::SceneTest {
  protected:
    HubTest() {
        ResetHubWide();
        // Most cases skip the title overlay; the entry display's own cases turn it back on.
        BalanceConfig::introShown = true;
        // The frame count starts again at 0 in every test: forget the Escape press a previous
        // test's frame of the same number used.
        BaseLayout::TakeEscape();
    }
    ~HubTest() override {
        scene.Clear();
        ResetHubWide();
    }

    // Loads the hub scene and runs its first frame.
    UnitInfoPanel& Hub() {
        scene.Load("hub");
        Frames(1);
        EXPECT_NE(UnitInfoPanel::instance, nullptr);
        return *UnitInfoPanel::instance;
    }
    // Leaves the hub as a restart would: the run's data is forgotten, the files stay.
    void Restart() {
        scene.Clear();
        ResetHubWide();
        BalanceConfig::introShown = true;
    }

    eng::Object* Find(const std::string& path) { return scene.Find("Hub/Canvas/" + path); }
    static bool Shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
    static bool Shown(const eng::Component* c) { return c && c->object().activeInHierarchy(); }

    TipLayout& Tip() { return *UnitInfoPanel::instance->tipLayout; }
    SelectLayout& Question() { return *UnitInfoPanel::instance->sltLayout; }
    bool TipShown() { return Shown(&Tip()); }
    bool QuestionShown() { return Shown(&Question()); }
    std::string TipText() { return Tip().text->text(); }
    std::string QuestionText() { return Question().text->text(); }
    void AnswerFirst() { Question().sltTr->Child(0)->GetComponent<eng::UiButton>()->Click(); }
    void AnswerSecond() { Question().sltTr->Child(1)->GetComponent<eng::UiButton>()->Click(); }
    void CloseTip() { Tip().btnClose->Click(); }
    static void Press(const eng::Handle<eng::UiButton>& b) { b->Click(); }

    void PressEscape() {
        eng::Input::InjectKey(eng::Key::Escape, true);
        eng::Input::NewFrame();
        Frames(1);
        eng::Input::InjectKey(eng::Key::Escape, false);
        eng::Input::NewFrame();
        Frames(1);
    }

    std::filesystem::path SavePath() { return DataFileStore::GetInstance().SavePath(); }
    std::optional<std::string> SaveText() { return eng::Storage::ReadFile(SavePath()); }
    // Writes the save file (or its backup) directly, as a player's disk might hold it.
    void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

}  // namespace hub_testing
