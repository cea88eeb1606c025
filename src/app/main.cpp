// The game's entry point: command line, start scene, main loop.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/storage.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/text.hpp"
#include "engine/sdl/app_window.hpp"

namespace {
constexpr const char* kStartScene = "hub";
}

const char* UsageText() {
    return "usage: jianghu [options]\n"
           "  --headless        run without a window\n"
           "  --frames N        run N frames (0 or more), then exit\n"
           "  --seed S          seed the random source (a whole number from 0 to 2^64-1;\n"
           "                    the same seed gives the same battle)\n"
           "  --data-dir DIR    the data folder (screenshots are written there)\n"
           "  --scene NAME      start in the named scene (default hub)\n"
           "  --screenshot FILE with --frames N (1 or more): save the last frame as FILE in the\n"
           "                    data folder\n"
           "  --script FILE     play the input of FILE frame by frame, unpaced, then exit\n"
           "  --help            show this text\n";
}

namespace {
// The whole of `text` as a decimal number from `lo` to `hi`: no sign, blank, fraction, exponent
// or base prefix, nothing after the digits.
template <class T>
T WholeNumber(const std::string& option, const std::string& text, T lo, T hi) {
    T v{};
    const char* end = text.data() + text.size();
    bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (!digits || ec != std::errc() || p != end || v < lo || v > hi)
        throw std::invalid_argument(option + ": '" + text + "' is not a whole number from " +
                                    std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}
}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    auto value = [&](std::size_t& i, const char* expected) -> const std::string& {
        if (i + 1 >= args.size())
            throw std::invalid_argument(args[i] + " needs a value: " + expected);
        const std::string& v = args[++i];
        if (v.empty())
            throw std::invalid_argument(args[i - 1] + ": expected " + expected + ", not ''");
        return v;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            o.frames = WholeNumber<long>(a, value(i, "a number of frames"), 0, 2147483647L);
        } else if (a == "--seed") {
            o.seed = WholeNumber<std::uint64_t>(a, value(i, "a seed"), 0,
                                                std::numeric_limits<std::uint64_t>::max());
        } else if (a == "--data-dir") {
            o.dataDir = value(i, "a folder");
        } else if (a == "--scene") {
            o.scene = value(i, "a scene name");
        } else if (a == "--screenshot") {
            o.screenshot = value(i, "a file name");
        } else if (a == "--script") {
            o.script = value(i, "a script file");
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            throw std::invalid_argument("unknown option '" + a + "'");
        }
    }
    // A screenshot is of the last frame, so there must be one.
    if (!o.screenshot.empty() && !o.help && (!o.frames || *o.frames == 0))
        throw std::invalid_argument("--screenshot needs --frames N with N of 1 or more");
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
        // Said once, and only where a person may be waiting on a game that shows nothing.
        if (window.headless()) {
            std::string why = window.headlessReason().empty()
                                  ? std::string("running headless")
                                  : window.headlessReason() + ": running headless";
            if (!opt.frames)
                eng::Log::Info("app", why, " (Ctrl-C stops the game)");
            else if (!window.headlessReason().empty())
                eng::Log::Warn("window", why);
        }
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
        if (eng::Screen::failedCaptures() > 0) {
            eng::Log::Error("app", "the screenshot could not be written");
            return 1;
        }
        // Stopped by a signal: a headless run answers as a shell expects (130 for Ctrl-C); a
        // window's game was closed like any other quit.
        if (int sig = eng::AppWindow::stopSignal(); sig && window.headless()) return 128 + sig;
        return 0;
    } catch (const std::exception& e) {
        eng::Log::Error("app", e.what());
        return 1;
    }
}
