// The scripted player: lines by frame, each command's events, and a clear file:line error for
// a line that cannot be read or a click on a missing object.
#include "app/input_script.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/input.hpp"
#include "engine/core/object.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_rect.hpp"

namespace {

using Kind = InputScript::Step::Kind;

// The input layer is reached through static calls, so its state outlives a test. Resetting it on
// both sides keeps a key or button left down by one script out of the next test.
class InputScriptTest : public ::testing::Test {
  protected:
    InputScriptTest() { eng::Input::Reset(); }
    ~InputScriptTest() override {
        scene.Clear();
        eng::Input::Reset();
    }
    eng::Scene scene;
};

TEST_F(InputScriptTest, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } const cases[] = {
        {"10 key a sideways", "run.txt:1: usage: FRAME key NAME down|up"},
        {"\n\n  x tap c", "run.txt:3: a line starts with its frame number"},
        {"-4 tap c", "run.txt:1: a line starts with its frame number"},
        {"5", "run.txt:1: a command follows the frame number"},
        {"5 tap nosuchkey", "run.txt:1: unknown key 'nosuchkey'"},
        {"# fine\n5 hop", "run.txt:2: unknown command 'hop'"},
        {"5 click 10", "run.txt:1: usage: FRAME click X Y, or FRAME click PATH"},
        {"5 click ten 20", "run.txt:1: 'ten 20' is not a screen point"},
        {"5 drag 0 0 10 10 0", "run.txt:1: usage: FRAME drag X Y X2 Y2 FRAMES (FRAMES at least 1)"},
        {"5 drag 0 0 10 10", "run.txt:1: usage: FRAME drag X Y X2 Y2 FRAMES (FRAMES at least 1)"},
        {"5 shot", "run.txt:1: usage: FRAME shot FILE"},
        {"5 quit now", "run.txt:1: usage: FRAME quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::Parse(c.text, "run.txt");
            // Reached only when Parse returns. It records the failure without throwing, so the
            // later cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST_F(InputScriptTest, AMissingFileIsAScriptError) {
    EXPECT_THROW(InputScript::Load("/nonexistent/run.txt"), ScriptError);
}

TEST_F(InputScriptTest, CommandsBecomeEventsOnTheirFrames) {
    InputScript s = InputScript::Parse(
        "# the opening\n"
        "30 key a down   # walk\n"
        "30 tap space\n"
        "40 drag 100 600 160 600 3\n"
        "50 click 640 360\n"
        "60 shot hud.png\n"
        "70 quit\n",
        "run.txt");
    const auto& steps = s.steps();
    // One step from "key a down" and two from the tap, in the order of the lines. ASSERT stops
    // here on a wrong count, before the indexing below can run past the end.
    ASSERT_EQ(steps.at(30).size(), 3u);
    EXPECT_EQ(steps.at(30)[0].kind, Kind::KeyDown);
    EXPECT_EQ(steps.at(30)[0].key, eng::Key::A);
    EXPECT_EQ(steps.at(30)[1].kind, Kind::KeyDown);
    EXPECT_EQ(steps.at(30)[2].kind, Kind::KeyUp);
    EXPECT_EQ(steps.at(30)[2].key, eng::Key::Space);
    // The drag: press at the start, a move a frame, the release with the last move.
    ASSERT_EQ(steps.at(40).size(), 2u);
    EXPECT_EQ(steps.at(40)[1].kind, Kind::MouseDown);
    // 60 across in 3 frames is 20 a frame: 120 on frame 41, 140 on 42, 160 on 43.
    EXPECT_EQ(steps.at(41)[0].point, (eng::Vec2{120, 600}));
    EXPECT_EQ(steps.at(43)[0].point, (eng::Vec2{160, 600}));
    EXPECT_EQ(steps.at(43)[1].kind, Kind::MouseUp);
    EXPECT_EQ(steps.at(50).size(), 3u);
    EXPECT_EQ(steps.at(60)[0].text, "hud.png");
    EXPECT_EQ(s.lastFrame(), 70);
    EXPECT_FALSE(s.Apply(30, scene));
    // True comes from the frame with "quit"; frame 30 has steps to apply and still gives false.
    EXPECT_TRUE(s.Apply(70, scene));
    EXPECT_FALSE(s.Apply(71, scene));  // nothing on that frame
}

TEST_F(InputScriptTest, KeysAndClicksReachTheInputLayer) {
    InputScript s = InputScript::Parse("1 key d down\n2 key d up\n3 click 100 20\n", "run.txt");
    s.Apply(1, scene);
    // Injected events become readable at NewFrame, so each Apply has to come before it.
    eng::Input::NewFrame();
    EXPECT_TRUE(eng::Input::GetKeyDown(eng::Key::D));
    s.Apply(2, scene);
    eng::Input::NewFrame();
    EXPECT_TRUE(eng::Input::GetKeyUp(eng::Key::D));
    s.Apply(3, scene);
    eng::Input::NewFrame();
    EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
    // Script points count from the top like a screenshot; the input layer from the bottom.
    EXPECT_EQ(eng::Input::mousePosition(), (eng::Vec2{100, float(eng::Screen::height()) - 20}));
    // One Apply sent both the press and the release, yet the release is reported a frame after the
    // press, so the two can be told apart.
    eng::Input::NewFrame();
    EXPECT_TRUE(eng::Input::GetMouseButtonUp(0));
}

TEST_F(InputScriptTest, AClickOnAPathPressesTheObjectsCentre) {
    eng::Object* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<eng::UiCanvas>();
    eng::Object* button = scene.CreateObject("Jump", canvas);
    auto& r = button->AddComponent<eng::UiRect>();
    r.SetAnchors({1, 0}, {1, 0});
    r.SetPivot({1, 0});
    r.SetSize({120, 120});
    r.SetAnchoredPosition({-50, 50});
    InputScript s = InputScript::Parse("1 click Canvas/Jump\n2 click Canvas/Nothing\n", "run.txt");
    s.Apply(1, scene);
    eng::Input::NewFrame();
    float scale = canvas->GetComponent<eng::UiCanvas>()->scaleFactor();
    // The right edge is 50 in from 1280 and the centre 60 further, so x is 1170; y is 50 + 60 =
    // 110 from the bottom. The scale factor turns canvas units into screen pixels.
    eng::Vec2 want = eng::Vec2{1280 - 50 - 60, 50 + 60} * scale;
    EXPECT_NEAR(eng::Input::mousePosition().x, want.x, 0.01f);
    EXPECT_NEAR(eng::Input::mousePosition().y, want.y, 0.01f);
    try {
        // Parse took this path without complaint: it is looked up when its frame is applied,
        // against the scene as it stands then.
        s.Apply(2, scene);
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "run.txt:2: no UI object 'Canvas/Nothing' in the scene");
    }
}

}  // namespace
