// The scene driver's steps for the guide's window checks: a scene object shown or hidden (the
// hub's panels over its sky), and a guide step shown over a still battle with a picture of
// the frame before it, so that a check can compare the two.
//   {"kind": "active", "object": "Hub/Canvas/Main", "on": false}
//   {"kind": "guide", "step": 2, "before": "guide_before.png"}
//   {"kind": "guide_watch", "before": "guide_before.png"}
// The watch waits for the battle itself to show a guide step (the countdown shows the first);
// on that frame, with the world already held by the step, it takes the step away for one
// picture and puts it back, so that the two frames differ by the guide alone.
#include <string>

#include "battle/battle_controller.hpp"
#include "battle/ui/guide_panel.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "support/scene_driver.hpp"

namespace {
using scene_driver::Action;
using scene_driver::SceneDriverError;
using scene_driver::StepContext;
using scene_driver::StepKind;

const StepKind kActive("active", [](eng::FieldReader& f) -> Action {
    std::string object;
    bool on = true;
    f.Field("object", object);
    f.Field("on", on);
    if (object.empty()) f.Fail("object", "must name an object by its path from the scene's roots");
    return [object, on](StepContext& c) { c.Object(object).SetActive(on); };
});

// The step comes a frame after the picture, with the world already held still, so that the
// two frames differ by the guide alone.
eng::Routine ShowGuideNextFrame(eng::Handle<GuidePanel> guide, int step) {
    co_await eng::NextFrame();
    if (GuidePanel* g = guide.get()) {
        if (step == 1)
            g->ShowFirstGuide();
        else
            g->ShowSecondGuide();
    }
}

const StepKind kGuide("guide", [](eng::FieldReader& f) -> Action {
    int step = 0;
    std::string before;
    f.Field("step", step, {1, 2});
    f.Field("before", before);
    if (step == 0) f.Fail("step", "must be 1 (the boss countdown) or 2 (the skill gauge)");
    return [step, before](StepContext& c) {
        BattleController* battle = BattleController::instance;
        GuidePanel* guide = battle ? battle->guidePanel.get() : nullptr;
        if (!guide)
            throw SceneDriverError("scene driver step " + c.step + ": the battle has no guide");
        eng::Time::timeScale = 0;
        if (!before.empty()) eng::Screen::CaptureScreenshot(before);
        battle->StartRoutine(ShowGuideNextFrame(eng::Handle<GuidePanel>(guide), step));
    };
});

eng::Routine WatchForGuide(eng::Handle<GuidePanel> guide, std::string before) {
    for (;;) {
        GuidePanel* g = guide.get();
        if (!g) co_return;
        if (g->shown()) break;
        co_await eng::NextFrame();
    }
    GuidePanel* g = guide.get();
    g->object().SetActive(false);
    eng::Time::timeScale = 0;  // the world stays as the step found it
    eng::Screen::CaptureScreenshot(before);
    co_await eng::NextFrame();
    if (GuidePanel* shown = guide.get()) shown->object().SetActive(true);
}

const StepKind kGuideWatch("guide_watch", [](eng::FieldReader& f) -> Action {
    std::string before;
    f.Field("before", before);
    if (before.empty()) f.Fail("before", "must name the picture of the frame without the step");
    return [before](StepContext& c) {
        BattleController* battle = BattleController::instance;
        GuidePanel* guide = battle ? battle->guidePanel.get() : nullptr;
        if (!guide)
            throw SceneDriverError("scene driver step " + c.step + ": the battle has no guide");
        battle->StartRoutine(WatchForGuide(eng::Handle<GuidePanel>(guide), before));
    };
});

}  // namespace
