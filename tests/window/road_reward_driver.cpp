// The whole road once more, in a real window: the hub over an empty data folder, its title
// overlay and mode 0's button, the battle played by the whole-road tests' own player (the guide
// dismissed, the first card of every choice, each boss ended as it appears) to the victory
// panel, whose picture is taken, then Return and the hub again. road_reward.sh runs this under
// a virtual X server and checks the pictures; a plain test run skips it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "battle/hub/hub_fixture.hpp"
#include "battle/hub/whole_road_play.hpp"
#include "battle/ui/entry_display.hpp"
#include "core/display_object_manager.hpp"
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

TEST(RoadRewardWindow, TheVictoryPanelAtTheEndOfTheWholeRoad) {
    const char* dir = std::getenv("JIANGHU_ROAD_SHOTS");
    if (!dir || !*dir)
        GTEST_SKIP() << "run by tests/window/road_reward.sh under a virtual X server";
    eng::Storage::SetDataDir(dir);
    eng::Prefs::Reload();
    hub_testing::ResetHubWide();
    BalanceConfig::introShown = false;
    eng::Time::Reset();
    eng::Random::Seed(12345);
    eng::WindowOptions options;
    eng::AppWindow window(options);
    ASSERT_FALSE(window.headless()) << "no window could be opened";
    eng::Audio::Open();
    {
        eng::Scene scene;
        // The battle's 8,000 frames are drawn one in three (drawing each one under the
        // sanitizers takes the run past two and a half minutes); every other frame is drawn.
        bool everyFrame = true;
        long frame = 0;
        scene.onFrameEnd = [&] {
            if (everyFrame || ++frame % 3 == 0) window.Present(scene);
        };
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
        auto until = [&](auto done, int limit) {
            for (int i = 0; i < limit && !done(); ++i) frames(1);
            return done();
        };

        scene.Load("hub");
        frames(1);
        ASSERT_NE(UnitInfoPanel::instance, nullptr);
        eng::Object* entryObject = scene.Find("Hub/Canvas/Entry");
        ASSERT_NE(entryObject, nullptr);
        EntryDisplay* entry = entryObject->GetComponent<EntryDisplay>();
        ASSERT_TRUE(until([&] { return whole_road::Shown(entry->btnEnter.get()); }, 400));
        entry->btnEnter->Click();
        frames(2);
        const int startStones = PlayerData::GetInstance()->spiritStones;
        UnitInfoPanel::instance->ndBtns[0]->Click();
        ASSERT_TRUE(
            until([&] { return scene.loadedSceneName() == "battle" && BattleController::instance; },
                  300));

        // The whole road's cut countdown (see whole_road_test.cpp).
        whole_road::RoadPlayer player(scene, {.countdownSeconds = 30},
                                      [&window] { window.PollEvents(); });
        everyFrame = false;
        const whole_road::RoadLog log = player.PlayBattle();
        everyFrame = true;
        ASSERT_TRUE(log.ended) << ::testing::PrintToString(log);
        ASSERT_EQ(log.failureFrame, -1);
        BattleController* bc = BattleController::instance;
        ASSERT_NE(bc, nullptr);
        ASSERT_TRUE(bc->slmtLayout->rewardPaid());
        std::cout << "victory after " << log.battleFrames << " battle frames, "
                  << DisplayObjectManager::GetInstance().rewardItems.size() << " rewards, "
                  << bc->slmtLayout->textLingshi->text() << " stones\n";
        frames(3);
        shot("reward.png");

        bc->slmtLayout->btnMain->Click();
        ASSERT_TRUE(
            until([&] { return scene.loadedSceneName() == "hub" && UnitInfoPanel::instance; }, 10));
        frames(5);
        shot("hub_back.png");
        EXPECT_GE(PlayerData::GetInstance()->spiritStones, startStones + 1000);
        EXPECT_EQ(PlayerData::GetInstance()->unlockedModes, 1);
        scene.onFrameEnd = nullptr;
        scene.Clear();
    }
    hub_testing::ResetHubWide();
    DisplayObjectManager::ResetInstance();
    DisplayObjectManager::showReward = nullptr;
    eng::Audio::Close();
    eng::Text::Shutdown();
}

}  // namespace
