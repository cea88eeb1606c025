// Runs a fixture scene (tests/fixtures/NAME.json) with the scene driver, in a window or
// headless, for the window checks: the game itself has no driver and no fixtures.
//   scene_driver_runner --fixture states --frames 240 --screenshot shot.png --mark Battle/Units/X
// With --scene it runs one of the game's own scenes instead, and --add puts a fixture object
// (tests/fixtures/NAME.json, a template: a driver, say) at its roots once it is loaded.
// With --mark it prints, on the last frame, where each named object stands on the screen:
//   mark PATH X Y PIXELS_PER_UNIT   (pixels from the top-left)
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/storage.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/text.hpp"
#include "engine/sdl/app_window.hpp"

namespace {
struct RunnerOptions {
    std::string fixture = "states";
    std::string gameScene;
    std::vector<std::string> additions;
    long frames = 240;
    unsigned long long seed = 1;
    std::string dataDir, screenshot;
    bool headless = false;
    std::vector<std::string> marks;
};

RunnerOptions Parse(int argc, char** argv) {
    RunnerOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--fixture")
            o.fixture = value();
        else if (a == "--scene")
            o.gameScene = value();
        else if (a == "--add")
            o.additions.push_back(value());
        else if (a == "--frames")
            o.frames = std::stol(value());
        else if (a == "--seed")
            o.seed = std::stoull(value());
        else if (a == "--data-dir")
            o.dataDir = value();
        else if (a == "--screenshot")
            o.screenshot = value();
        else if (a == "--mark")
            o.marks.push_back(value());
        else if (a == "--headless")
            o.headless = true;
        else
            throw std::invalid_argument("unknown option " + a);
    }
    if (o.frames < 1) throw std::invalid_argument("--frames must be at least 1");
    return o;
}

eng::Data ReadFixture(const std::string& name) {
    const std::string path = std::string(JIANGHU_FIXTURE_DIR) + "/" + name + ".json";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("no fixture " + path);
    std::stringstream text;
    text << in.rdbuf();
    return eng::Data::Parse(text.str(), path);
}

void LoadFixture(const std::string& name) {
    eng::Assets::AddScene(name, ReadFixture(name));
}

void PrintMarks(eng::Scene& scene, const std::vector<std::string>& marks) {
    eng::Camera* cam = eng::Camera::Main(scene);
    for (const std::string& path : marks) {
        eng::Object* o = scene.Find(path);
        if (!o || !cam) {
            std::printf("mark %s missing\n", path.c_str());
            continue;
        }
        eng::Vec2 p = cam->WorldToPixel(o->transform().position());
        std::printf("mark %s %.1f %.1f %.2f\n", path.c_str(), p.x, p.y, cam->PixelsPerUnit());
    }
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    RunnerOptions opt;
    try {
        opt = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scene_driver_runner: %s\n", e.what());
        return 2;
    }
    try {
        if (!opt.dataDir.empty()) eng::Storage::SetDataDir(opt.dataDir);
        eng::Random::Seed(opt.seed);
        eng::WindowOptions wo;
        wo.headless = opt.headless;
        eng::AppWindow window(wo);
        eng::Audio::Open();
        if (opt.gameScene.empty()) LoadFixture(opt.fixture);
        eng::Scene scene;
        scene.onFrameEnd = [&window, &scene] { window.Present(scene); };
        scene.Load(opt.gameScene.empty() ? opt.fixture : opt.gameScene);
        for (const std::string& name : opt.additions) {
            eng::Assets::AddTemplate(name, ReadFixture(name));
            scene.Instantiate(name);
        }
        const float frame = 1.0f / static_cast<float>(eng::Time::targetFrameRate);
        for (long n = 0; n < opt.frames; ++n) {
            window.PollEvents();
            if (n + 1 == opt.frames) {
                if (!opt.screenshot.empty()) eng::Screen::CaptureScreenshot(opt.screenshot);
                PrintMarks(scene, opt.marks);
            }
            scene.Step(frame);
            if (eng::Screen::QuitRequested()) break;
        }
        scene.onFrameEnd = nullptr;
        scene.Clear();
        eng::Audio::Close();
        eng::Text::Shutdown();
        return 0;
    } catch (const std::exception& e) {
        eng::Log::Error("test", e.what());
        return 1;
    }
}
