// The game's entry point: command line, start scene, main loop.
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "engine/sdl/app_window.hpp"
#include "engine/core/assets.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/render/screen.hpp"
#include "engine/core/storage.hpp"
#include "engine/render/text.hpp"
#include "engine/core/time.hpp"

namespace {
constexpr const char* kStartScene = "battle";
}

const char* UsageText() {
    return "usage: jianghu [options]\n"
           "  --headless        run without a window\n"
           "  --frames N        run N frames, then exit\n"
           "  --seed S          seed the random source (same seed, same battle)\n"
           "  --data-dir DIR    keep saves and preferences in DIR\n"
           "  --scene NAME      start in the named scene\n"
           "  --screenshot FILE with --frames: save the last frame as FILE in the data folder\n"
           "  --script FILE     play the input of FILE frame by frame, unpaced, then exit\n"
           "  --help            show this text\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    auto value = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        try {
            if (a == "--headless") {
                o.headless = true;
            } else if (a == "--frames") {
                long n = std::stol(value(i));
                if (n < 0) throw std::invalid_argument("--frames must not be negative");
                o.frames = n;
            } else if (a == "--seed") {
                o.seed = std::stoull(value(i));
            } else if (a == "--data-dir") {
                o.dataDir = value(i);
            } else if (a == "--scene") {
                o.scene = value(i);
            } else if (a == "--screenshot") {
                o.screenshot = value(i);
            } else if (a == "--script") {
                o.script = value(i);
            } else if (a == "--help" || a == "-h") {
                o.help = true;
            } else {
                throw std::invalid_argument("unknown option " + a);
            }
        } catch (const std::invalid_argument&) {
            throw;
        } catch (const std::exception&) {
            throw std::invalid_argument("bad value for " + a);
        }
    }
    return o;
}

int main(int argc, char** argv) {
    Options opt;
    try {
        opt = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "jianghu: %s\n%s", e.what(), UsageText());
        return 2;
    }
    if (opt.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    std::optional<InputScript> script;
    try {
        if (!opt.script.empty()) script = InputScript::Load(opt.script);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "jianghu: %s\n", e.what());
        return 2;
    }
    try {
        if (!opt.dataDir.empty()) eng::Storage::SetDataDir(opt.dataDir);
        eng::Random::Seed(opt.seed.value_or(static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count())));

        // The window (or headless drawing) and sound come up before the first scene, so that
        // the scene's objects find them.
        eng::WindowOptions wo;
        wo.headless = opt.headless;
        eng::AppWindow window(wo);
        eng::Audio::Open();

        eng::Scene scene;
        scene.onFrameEnd = [&window, &scene] { window.Present(scene); };
        scene.Load(opt.scene.empty() ? kStartScene : opt.scene);

        const float frame = 1.0f / static_cast<float>(eng::Time::targetFrameRate);
        const auto frameTime = std::chrono::microseconds(static_cast<long>(frame * 1e6f));
        auto next = std::chrono::steady_clock::now();
        for (long n = 0; !opt.frames || n < *opt.frames; ++n) {
            // A script's events of this frame go in before the frame's input is read.
            bool scriptEnds = false;
            if (script) {
                try {
                    scriptEnds = script->Apply(n, scene) || n >= script->lastFrame();
                } catch (const ScriptError& e) {
                    std::fprintf(stderr, "jianghu: %s\n", e.what());
                    scene.onFrameEnd = nullptr;
                    scene.Clear();
                    eng::Audio::Close();
                    eng::Text::Shutdown();
                    return 2;
                }
            }
            window.PollEvents();
            if (opt.frames && n + 1 == *opt.frames && !opt.screenshot.empty())
                eng::Screen::CaptureScreenshot(opt.screenshot);
            scene.Step(frame);
            if (eng::Screen::QuitRequested() || scriptEnds) break;
            // A window keeps real time; so does an endless headless run, instead of spinning.
            // A script runs as fast as it can: its steps count frames, not seconds.
            if (!script && (!window.headless() || !opt.frames)) {
                next += frameTime;
                auto now = std::chrono::steady_clock::now();
                if (next < now - 4 * frameTime)
                    next = now;  // after a stall, do not rush to catch up
                std::this_thread::sleep_until(next);
            }
        }
        scene.onFrameEnd = nullptr;
        scene.Clear();
        eng::Audio::Close();
        eng::Text::Shutdown();
        return 0;
    } catch (const std::exception& e) {
        eng::Log::Error("app", e.what());
        return 1;
    }
}
