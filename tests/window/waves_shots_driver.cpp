// The battle's enemies in a real window: a picture 20 s into the battle (the bandits with their
// red bars, the countdown at the top, the skill button half filled) and one just after the
// first boss came (its tracker row). The bosses' own templates are not part of this branch's
// content: when the scene's boss list is empty the driver fills it with trait units, and the
// countdown is run down through the controller's own field rather than 90 s of waiting. The
// held sword has no active skill yet, so the driver hands the skill button one at 60 %.
// waves.sh runs this under a virtual X server and checks the pictures; a plain run skips it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "battle/ui/guide_panel.hpp"
#include "battle/battle_controller.hpp"
#include "battle/ui/skill_button.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/storage.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/text.hpp"
#include "engine/sdl/app_window.hpp"
#include "skills/active_skill.hpp"

namespace {

class ShownSkill : public ActiveSkill {};

TEST(WavesWindow, TwentySecondsAndTheFirstBoss) {
    const char* dir = std::getenv("JIANGHU_WAVES_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "run by tests/window/waves.sh under a virtual X server";
    eng::Storage::SetDataDir(dir);
    eng::Prefs::Reload();
    eng::Prefs::SetInt(GuidePanel::kFirstDoneKey, 1);  // the guide has its own check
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
        ASSERT_NE(TemplateLibrary::instance, nullptr);
        if (TemplateLibrary::instance->boss.empty())
            TemplateLibrary::instance->boss = {"JuRen", "CiKe", "TieTong", "WuSeng", "DuShi"};
        BattleController* bc = BattleController::instance;
        ASSERT_NE(bc, nullptr);
        Unit* hero = bc->btlUnit.get();
        ASSERT_NE(hero, nullptr);
        auto skill = std::make_shared<ShownSkill>();
        skill->Bind(*hero);
        skill->energy = 0.6f * float(skill->energyNeeded);
        SkillButton* button = bc->btnSkillBtn.get();
        ASSERT_NE(button, nullptr);
        button->BindSkill(skill);
        // The hero stays standing for the pictures, whatever the bandits do: untouchable from
        // the moment the opening hands control over.
        int frame = 0;
        for (; frame < 20 * 60 && !bc->canControl; ++frame) frames(1);
        ASSERT_TRUE(bc->canControl);
        hero->invincibleTime = 1e9f;
        frames(20 * 60 - frame);
        eng::Screen::CaptureScreenshot("waves_20s.png");
        frames(1);
        bc->bossCountdown = 0.2f;
        for (int i = 0; i < 120 && bc->bossIndex == 0; ++i) frames(1);
        ASSERT_EQ(bc->bossIndex, 1);
        frames(3);
        eng::Screen::CaptureScreenshot("waves_boss.png");
        frames(1);
        scene.onFrameEnd = nullptr;
        scene.Clear();
    }
    eng::Audio::Close();
    eng::Text::Shutdown();
}

}  // namespace
