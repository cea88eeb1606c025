// Screen captures into the data folder, the clipboard and quitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/storage.hpp"
#include "engine/null/null_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/sdl/app_window.hpp"
#include "render_fixture.hpp"

using namespace eng;
using testing_support::RenderTest;

namespace {

TEST_F(RenderTest, ScreenshotWritesAPngOfTheFrame) {
    AddCamera(1.0f, {0, 0, 0.5f, 1});
    auto& s = scene.CreateObject("Square")->AddComponent<SpriteRenderer>();
    s.SetSprite("test_square");
    s.SetColor({1, 0.5f, 0, 1});
    // The call only queues the capture and returns the path where it will land. The file is
    // written when the next frame is drawn, so the request has to come before Draw. The leading
    // "../" is dropped and ".png" is added, giving shot.png inside the data folder.
    auto path = Screen::CaptureScreenshot("../shot");  // kept inside the data folder
    EXPECT_EQ(path, Storage::DataDir() / "shot.png");
    Image frame = Draw();
    Image saved;
    ASSERT_TRUE(LoadPng(path, saved));
    ASSERT_EQ(saved.width, kWidth);
    ASSERT_EQ(saved.height, kHeight);
    // PNG is lossless, so the saved bytes must equal the pixels read back from the same frame,
    // with no tolerance.
    EXPECT_EQ(saved.rgba, frame.rgba);
    // The square is 100 px wide around the centre, covering pixels 50 to 150 both ways. (100, 100)
    // is therefore sprite and (2, 2) is background.
    EXPECT_TRUE(Near(saved.At(100, 100), {1, 0.5f, 0, 1}));
    EXPECT_TRUE(Near(saved.At(2, 2), {0, 0, 0.5f, 1}));
    EXPECT_FALSE(Screen::HasPendingCaptures());
}

TEST_F(RenderTest, HeadlessScreenshotStillWritesAPicture) {
    AddCamera(1.0f, {0, 1, 0, 1});
    NullRenderer null(64, 32);
    auto path = Screen::CaptureScreenshot("headless.png");
    // The scene is drawn with the null renderer instead of the fixture's 200 × 200 one, so the
    // picture takes its width of 64.
    RenderWorld::Of(scene).Draw(null);
    Image saved;
    ASSERT_TRUE(LoadPng(path, saved));
    EXPECT_EQ(saved.width, 64);
    EXPECT_TRUE(Near(saved.At(0, 0), {0, 1, 0, 1}));
}

TEST_F(RenderTest, AHeadlessGameWindowCapturesTheDrawnFrame) {
    WindowOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 32;
    AppWindow window(options);
    ASSERT_TRUE(window.headless());
    AddCamera(1.0f, {0, 0, 0.5f, 1});
    auto& s = scene.CreateObject("Square")->AddComponent<SpriteRenderer>();
    s.SetSprite("test_square");
    s.SetColor({1, 0.5f, 0, 1});

    auto path = Screen::CaptureScreenshot("headless_frame.png");
    window.Present(scene);
    Image saved;
    ASSERT_TRUE(LoadPng(path, saved));
    ASSERT_EQ(saved.width, 64);
    ASSERT_EQ(saved.height, 32);
    // The 32 px height shows two world units, 16 px each. The square therefore spans x 24 to 40
    // and y 8 to 24, and (1, 1) stays background.
    EXPECT_TRUE(Near(saved.At(32, 16), {1, 0.5f, 0, 1}));  // the sprite, not only the sky
    EXPECT_TRUE(Near(saved.At(1, 1), {0, 0, 0.5f, 1}));
    EXPECT_EQ(Screen::failedCaptures(), 0);
    // Frames without a capture are not drawn for real.
    EXPECT_TRUE(window.renderer().IsNull());
}

TEST_F(RenderTest, ACaptureThatCannotBeWrittenIsCountedAndItsCauseLogged) {
    std::vector<std::string> errors;
    eng::Log::SetSink([&](eng::LogLevel level, std::string_view, std::string_view message) {
        if (level == eng::LogLevel::Error) errors.emplace_back(message);
    });
    auto blocker = Storage::DataDir() / "not_a_folder";
    // The temporary stream closes at the end of this statement, so the file exists before it is
    // made the data folder. A path below a regular file cannot be opened.
    std::ofstream(blocker) << "a file";
    Storage::SetDataDir(blocker);
    AddCamera();
    Screen::CaptureScreenshot("shot.png");
    Draw();
    // The sink holds a reference to the local `errors`, so it is removed before that goes away. It
    // also comes before the ASSERT, which would leave the test early.
    eng::Log::SetSink(nullptr);
    Storage::SetDataDir(dataDir.path());
    EXPECT_EQ(Screen::failedCaptures(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Not a directory"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("shot.png"), std::string::npos) << errors[0];
}

TEST_F(RenderTest, ClipboardAndQuit) {
    Screen::SetClipboard("江湖 code 42");
    EXPECT_EQ(Screen::Clipboard(), "江湖 code 42");
    EXPECT_FALSE(Screen::QuitRequested());
    Screen::Quit();
    EXPECT_TRUE(Screen::QuitRequested());
}

}  // namespace
