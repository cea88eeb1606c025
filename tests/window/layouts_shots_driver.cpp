// The battle's choice panels in a real window, in Chinese and then in English by the stored
// language, with a picture at each stage: the level button's four cards, the battle after key
// 1 chose one, Q's list of chosen arts and Escape's summary. layouts.sh runs this under a
// virtual X server and checks the pictures; a plain test run skips it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "battle/ui/guide_panel.hpp"
#include "battle/battle_controller.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle/ui/slmt_layout.hpp"
#include "core/display_object_manager.hpp"
#include "core/game_state.hpp"
#include "core/player_data.hpp"
#include "core/text_table.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/input.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/storage.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/text.hpp"
#include "engine/sdl/app_window.hpp"
#include "engine/ui/ui_button.hpp"
#include "skills/perks/perk_system.hpp"

namespace {

TEST(LayoutsWindow, PicturesOfEachPanelInBothLanguages) {
    const char* dir = std::getenv("JIANGHU_LAYOUT_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "run by tests/window/layouts.sh under a virtual X server";
    eng::Storage::SetDataDir(dir);
    eng::Prefs::Reload();
    eng::Prefs::SetInt(GuidePanel::kFirstDoneKey, 1);  // the guide has its own check
    eng::WindowOptions options;
    eng::AppWindow window(options);
    ASSERT_FALSE(window.headless()) << "no window could be opened";
    eng::Audio::Open();
    for (int language : {0, 1}) {
        const std::string suffix = language == 0 ? "_zh.png" : "_en.png";
        eng::Prefs::SetInt(TextTable::kLanguageKey, language);
        TextTable::LoadLanguageSetting();
        PerkSystem::ResetInstance();
        DisplayObjectManager::ResetInstance();
        eng::Random::Seed(7);
        eng::Scene scene;
        scene.onFrameEnd = [&window, &scene] { window.Present(scene); };
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                window.PollEvents();
                scene.Step(eng::Time::kFixedFrame);
            }
        };
        auto tap = [&](eng::Key key) {
            eng::Input::InjectKey(key, true);
            frames(1);
            eng::Input::InjectKey(key, false);
            frames(1);
        };
        auto shot = [&](const std::string& name) {
            eng::Screen::CaptureScreenshot(name + suffix);
            frames(1);
        };
        scene.Load("battle");
        BattleController* bc = BattleController::instance;
        ASSERT_NE(bc, nullptr);
        frames(280);  // the opening is over and the camera has widened
        ASSERT_TRUE(bc->canControl);
        bc->btnAAA->Click();
        frames(3);
        EXPECT_EQ(GameState::openPanelCount, 1);
        shot("cards");
        tap(eng::Key::Num1);
        frames(3);
        EXPECT_EQ(GameState::openPanelCount, 0);
        shot("chosen");
        tap(eng::Key::Q);
        frames(3);
        shot("arts");
        tap(eng::Key::Escape);  // the list goes
        frames(2);
        tap(eng::Key::Escape);  // the summary comes
        frames(3);
        EXPECT_TRUE(bc->slmtLayout->shown());
        shot("summary");
        bc->slmtLayout->Continue();
        frames(2);
        // A full gauge's three options, then the victory over the third boss.
        bc->hksLayout->Open(true);
        frames(3);
        shot("options");
        tap(eng::Key::Num2);
        frames(2);
        for (int boss = 0; boss < 3; ++boss)
            DisplayObjectManager::GetInstance().rewardItems.push_back(
                PlayerData::GetInstance()->CreateRandomRecord(1 + boss));
        bc->slmtLayout->ShowReward();
        frames(3);
        shot("reward");
        scene.onFrameEnd = nullptr;
        scene.Clear();
    }
    eng::Audio::Close();
    eng::Text::Shutdown();
}

}  // namespace
