// The hub in a real window, driven through its own operations, with a picture at each stage:
// Chinese, its painted sky alone, the item grid, English, the loading screen and the loaded battle scene. hub.sh runs
// this under a virtual X server and checks the pictures; a plain test run skips it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/ui/guide_panel.hpp"
#include "battle/hub/unit_info_panel.hpp"
#include "battle/ui/settings_panel.hpp"
#include "core/balance_config.hpp"
#include "core/data_file_store.hpp"
#include "core/player_data.hpp"
#include "core/text_table.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/storage.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/text.hpp"
#include "engine/sdl/app_window.hpp"

namespace {

TEST(HubWindow, PicturesOfEachStage) {
    const char* dir = std::getenv("JIANGHU_HUB_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "run by tests/window/hub.sh under a virtual X server";
    eng::Storage::SetDataDir(dir);
    eng::Prefs::Reload();
    eng::Prefs::SetInt(GuidePanel::kFirstDoneKey, 1);  // the guide has its own check
    eng::Random::Seed(5);
    eng::WindowOptions options;
    eng::AppWindow window(options);
    ASSERT_FALSE(window.headless()) << "no window could be opened";
    eng::Audio::Open();
    {
        eng::Scene scene;
        scene.onFrameEnd = [&window, &scene] { window.Present(scene); };
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                window.PollEvents();
                scene.Step(eng::Time::kFixedFrame);
            }
        };
        auto shot = [&](const char* name) {
            eng::Screen::CaptureScreenshot(name);
            frames(1);
        };
        scene.Load("hub");
        frames(240);  // the entry display's button is shown by now
        shot("hub_entry.png");
        if (auto* entry = scene.Find("Hub/Canvas/Entry")) entry->SetActive(false);
        frames(5);
        shot("hub_zh.png");
        // The painted sky alone: everything in front of it is put away for one picture.
        if (eng::Object* canvas = scene.Find("Hub/Canvas")) {
            std::vector<eng::Object*> hidden;
            for (std::size_t i = 0; eng::Object* c = canvas->Child(i); ++i)
                if (c->name() != "Sky" && c->activeSelf()) {
                    c->SetActive(false);
                    hidden.push_back(c);
                }
            frames(2);
            shot("hub_sky.png");
            for (eng::Object* c : hidden) c->SetActive(true);
            frames(2);
        }

        UnitInfoPanel* hub = UnitInfoPanel::instance;
        ASSERT_NE(hub, nullptr);
        hub->OpenMainWeaponSlot();
        frames(5);
        shot("hub_grid.png");
        hub->CloseItemGrid();

        hub->stLayout->OnEnglishToggled(true);
        frames(5);
        shot("hub_en.png");

        hub->ChooseMode(0);
        frames(30);
        shot("hub_loading.png");
        frames(150);  // two seconds and the load
        EXPECT_EQ(scene.loadedSceneName(), "battle");
        frames(300);  // the battle's opening: the fighters show and the camera has widened
        shot("battle.png");
        scene.onFrameEnd = nullptr;
        scene.Clear();
    }
    eng::Audio::Close();
    eng::Text::Shutdown();
}

}  // namespace
