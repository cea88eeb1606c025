// The test-only scene driver: timed and repeating steps, kinds by name, clear errors; and the
// "states" fixture it drives.
#include "support/scene_driver.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "battle/battle_controller.hpp"
#include "battle/battle_fixture.hpp"
#include "combat/states/discarded_state.hpp"
#include "combat/states/dizzy_state.hpp"
#include "combat/states/fly_state.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/sd_fly_state.hpp"
#include "combat/states/walk_state.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/core/time.hpp"

namespace {

// Runs SceneDriver both with steps added in code and with a whole scene read from JSON, on top of
// the battle fixture's scene and fixed frames.
class SceneDriverTest : public battle_testing::BattleTest {
  protected:
    // The instance pointer is static and outlives the test's scene, so it is cleared to keep the
    // next test from reaching a library that is gone.
    ~SceneDriverTest() override { TemplateLibrary::instance = nullptr; }
    // Registers the parsed JSON as a scene asset, then loads it by name. A failed ASSERT leaves
    // only this helper, so the calling test goes on and has to check for itself that a battle
    // exists.
    void LoadStates() {
        const std::string path = std::string(JIANGHU_FIXTURE_DIR) + "/states.json";
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        std::stringstream text;
        text << in.rdbuf();
        eng::Assets::AddScene("states", eng::Data::Parse(text.str(), path));
        scene.Load("states");
    }
    // The name must belong to a unit already in the scene, as both lookups are dereferenced
    // unchecked.
    Unit& At(const std::string& name) {
        return *scene.Find("Battle/Units/" + name)->GetComponent<Unit>();
    }
};

TEST_F(SceneDriverTest, StepsRunAtTheirTimeAndRepeatAsOftenAsAsked) {
    auto& driver = scene.CreateObject("Driver")->AddComponent<SceneDriver>();
    std::vector<double> once, thrice, endless;
    // The numbers are the start time, the period and the run count. A period of 0 means a single
    // run, even with the count at -1, which otherwise sets no limit.
    driver.AddStep("once", 0.5f, 0, -1,
                   [&](scene_driver::StepContext&) { once.push_back(eng::Time::time); });
    // Runs at 0.25, 1.25 and 2.25 seconds, so the first and last are two periods apart.
    driver.AddStep("thrice", 0.25f, 1, 3,
                   [&](scene_driver::StepContext&) { thrice.push_back(eng::Time::time); });
    driver.AddStep("endless", 0, 2, -1,
                   [&](scene_driver::StepContext&) { endless.push_back(eng::Time::time); });
    Frames(60 * 5);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_NEAR(once[0], 0.5, 0.02);
    ASSERT_EQ(thrice.size(), 3u);
    EXPECT_NEAR(thrice[2] - thrice[0], 2, 0.02);
    EXPECT_EQ(endless.size(), 3u);  // 0, 2 and 4 s
}

TEST_F(SceneDriverTest, AStepThatFailsStopsWithoutStoppingTheFrame) {
    auto& driver = scene.CreateObject("Driver")->AddComponent<SceneDriver>();
    int later = 0;
    driver.AddStep("bad", 0, 0.1f, -1,
                   [](scene_driver::StepContext& c) { c.UnitAt("Nowhere/Nobody"); });
    // Added after the failing step and due at the same times, so it gets its turns only if the
    // driver carries on past the failure.
    driver.AddStep("good", 0, 0.1f, -1, [&](scene_driver::StepContext&) { ++later; });
    EXPECT_NO_THROW(Frames(30));
    EXPECT_TRUE(driver.steps[0].failed);
    // The failed run itself counts, and the step is not tried again although its period is 0.1
    // seconds.
    EXPECT_EQ(driver.steps[0].runs, 1);
    // Half a second has room for runs at 0, 0.1, 0.2, 0.3 and 0.4; asking for four leaves slack
    // for frame rounding.
    EXPECT_GE(later, 4);
}

TEST_F(SceneDriverTest, KindsAreFoundByNameAndAnUnknownKindIsAClearError) {
    for (const char* kind :
         {"walk",     "stop",  "jump", "drift",     "walkTo", "jumpTo",  "freeze",
          "unfreeze", "stun",  "drop", "throwDown", "spiral", "release", "vortex",
          "hitBack",  "fling", "lift", "moveBy",    "spawn",  "brain"})
        EXPECT_TRUE(scene_driver::HasStepKind(kind)) << kind;
    // Registering the template stands outside the try block: the error is expected when the
    // template is instantiated.
    eng::Assets::AddTemplate("BadDriver", eng::Data::Parse(R"({"name": "BadDriver", "components": [
        {"type": "SceneDriver", "steps": [{"kind": "teleport", "at": 1}]}]})",
                                                           "scene_driver_test"));
    try {
        scene.Instantiate("BadDriver");
        FAIL() << "an unknown kind was accepted";
    } catch (const std::exception& e) {
        // The message has to name the unknown kind, so that whoever wrote the scene can find the
        // step.
        EXPECT_NE(std::string(e.what()).find("teleport"), std::string::npos) << e.what();
    }
}

TEST_F(SceneDriverTest, TheStatesFixturePlaysOutAsItsStepsSay) {
    LoadStates();
    eng::Time::timeScale = 1;
    BattleController* battle = BattleController::instance;
    // Stops the test here if the scene did not load, before the battle is dereferenced below.
    ASSERT_NE(battle, nullptr);
    Frames(2);  // the battle gives the units their records at its start
    ASSERT_TRUE(At("Dropped").attributes);
    const int droppedHp = At("Dropped").attributes->hp;
    // With the two frames above this makes 150, or 2.5 seconds of scene time.
    Frames(148);
    // The walker needed an arc to reach the ledge: it stands on it, neither flying nor walking.
    Unit& walker = At("Walker");
    EXPECT_EQ(walker.FindPlaceBelow(), battle->GetPlace(1));
    EXPECT_FALSE(walker.GetFSM()->HasState<FlyState>());
    EXPECT_FALSE(walker.GetFSM()->HasActiveState<WalkState>());
    EXPECT_TRUE(At("Stunned").GetFSM()->HasActiveState<DizzyState>());
    EXPECT_EQ(At("Thrown").poseIndex, 6);
    EXPECT_LT(At("Dropped").attributes->hp, droppedHp);  // fell from 30
    EXPECT_GT(At("Spun").transform().position().y, 5);
    // Now at 5.5 seconds, which leaves the unit knocked off at 2 seconds 3.5 seconds to fall and
    // get up.
    Frames(180);
    EXPECT_NE(scene.Find("Battle/Units/Spawned"), nullptr);
    // Knocked off the ledge at 2 s: down on the field, and up again.
    Unit& ledger = At("Ledger");
    EXPECT_NEAR(ledger.transform().position().y, 0, 0.05f);
    EXPECT_EQ(ledger.FindPlaceBelow(), battle->GetPlace(0));
    // Height alone would also fit a unit still lying on the field; being able to act and standing
    // idle show that it has recovered.
    EXPECT_TRUE(ledger.GetFSM()->CanAct());
    EXPECT_EQ(ledger.currentAction, ActionType::Idle);
    // The hero's jumps came down again.
    EXPECT_FALSE(At("Hero").GetFSM()->HasActiveState<SDFlyState>());
    auto& driver = *scene.Find("Driver")->GetComponent<SceneDriver>();
    // A failing step does not throw out of the frame, so its flag is the only sign of it here.
    for (const auto& s : driver.steps) EXPECT_FALSE(s.failed) << s.kind;
}

}  // namespace
