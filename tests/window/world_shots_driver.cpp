// The battle's world in a real window: a picture after 5 s (dusk) and one at night, the sky's
// steps driven through its own operation so that the night comes without 75 s of waiting.
// world.sh runs this under a virtual X server and checks the pictures; a plain test run skips it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/world/day_night_sky.hpp"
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

TEST(WorldWindow, DuskAndNight) {
    const char* dir = std::getenv("JIANGHU_WORLD_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "run by tests/window/world.sh under a virtual X server";
    eng::Storage::SetDataDir(dir);
    eng::Prefs::Reload();
    eng::Random::Seed(3);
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
        scene.Load("battle");
        frames(300);
        eng::Screen::CaptureScreenshot("battle_5s.png");
        frames(1);
        auto* sky = scene.Find("World/Sky")->GetComponent<DayNightSky>();
        ASSERT_NE(sky, nullptr);
        for (int i = 0; i < 200 && sky->skyRealStatus != 2; ++i) sky->Step();
        ASSERT_EQ(sky->skyRealStatus, 2);
        frames(2);
        eng::Screen::CaptureScreenshot("battle_night.png");
        frames(1);
        scene.onFrameEnd = nullptr;
        scene.Clear();
    }
    eng::Audio::Close();
    eng::Text::Shutdown();
}

}  // namespace
