// The soak: the game from the hub for many fixed-step frames with seeded random input every
// frame (the game's keys, clicks on random points and on the buttons shown, drags of the
// battle's stick), drawn headless as a window would draw it. Scenes change as the game changes
// them; a quit request loads the hub instead of ending, and a battle's result panel left up for
// a second and a half leads back to the hub as its Return does. It passes with no crash and no
// error logged, and, over a long run, with the memory in use growing by less than 8 MB from
// frame 20,000 to the end.
//
//   JIANGHU_SOAK_FRAMES  frames to run (default 10,000; ./check runs 100,000 in Release)
//   JIANGHU_SOAK_SEED    the seed of the input and of the game (default 1)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "battle/battle_controller.hpp"
#include "battle/hub/hub_fixture.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle/ui/slmt_layout.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/text.hpp"
#include "engine/sdl/app_window.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_joystick.hpp"
#include "engine/ui/ui_pointer_target.hpp"
#include "engine/ui/ui_rect.hpp"

namespace {

constexpr long kSampleEvery = 5000;
constexpr long kGrowthFrom = 20000;
constexpr double kMaxGrowthMb = 8.0;
// Frames the result panel stays up before the soak leaves for the hub, as its Return would.
constexpr int kResultFrames = 90;

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (end && *end == 0 && n > 0) ? n : fallback;
}

// The resident memory of the process in MB, once the allocator has given back what it holds
// free (big picture buffers of a screenshot otherwise stay counted after they are freed).
double ResidentMb() {
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The centre of a UI element in input pixels (origin bottom-left).
eng::Vec2 CentreOf(const eng::UiRect& rect) {
    eng::Vec2 centre = rect.LocalToCanvas(rect.LocalRect().center());
    if (eng::UiCanvas* c = rect.canvas()) centre = centre * c->scaleFactor();
    return centre;
}

// The random player: one decision a frame, keys held for a while, drags over several frames.
class RandomPlayer {
  public:
    explicit RandomPlayer(std::uint64_t seed) : rng_(seed) {}

    std::map<std::string, long> counts;

    // One frame's input. Screenshots are taken only while `shots` is set: a headless shot draws
    // with an off-screen renderer that loads each font size and picture it meets once and keeps
    // them, so shots belong to the warm-up before the memory is weighed.
    void Play(eng::Scene& scene, bool shots) {
        ReleaseDueKeys();
        if (ContinueDrag()) return;
        const int roll = Pick(1000);
        if (roll < 60) {
            PressKey(shots);
        } else if (roll < 100) {
            ClickShownTarget(scene);
        } else if (roll < 110) {
            ClickAnywhere();
        } else if (roll < 125) {
            StartDrag(scene);
        }
    }

  private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    void PressKey(bool shots) {
        using eng::Key;
        // The battle's keys, the cards' and options' numbers, Escape, slow motion, and now and
        // then a screenshot while shots are on.
        static const Key keys[] = {Key::A, Key::D, Key::A, Key::D, Key::W, Key::S, Key::Space,
                                   Key::K, Key::E, Key::F, Key::J, Key::C, Key::Q, Key::Num1,
                                   Key::Num2, Key::Num3, Key::Num4, Key::Escape, Key::L};
        Key k = shots && Pick(200) == 0 ? Key::I : keys[Pick(int(std::size(keys)))];
        if (held_.count(k)) return;
        eng::Input::InjectKey(k, true);
        // Walking and charging keys are held longer than a tap.
        held_[k] = Pick(3) == 0 ? 1 + Pick(90) : 1;
        ++counts["keys"];
    }

    void ReleaseDueKeys() {
        for (auto it = held_.begin(); it != held_.end();) {
            if (--it->second <= 0) {
                eng::Input::InjectKey(it->first, false);
                it = held_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Click(eng::Vec2 at) {
        eng::Input::InjectMouseMove(at);
        eng::Input::InjectMouseButton(0, true, at);
        eng::Input::InjectMouseButton(0, false, at);
    }

    void ClickAnywhere() {
        Click({Between(0, float(eng::Screen::width())), Between(0, float(eng::Screen::height()))});
        ++counts["random clicks"];
    }

    void ClickShownTarget(eng::Scene& scene) {
        std::vector<eng::UiPointerTarget*> targets, shown;
        for (const eng::Object* r : scene.roots()) r->GetComponentsInChildren(targets);
        for (eng::UiPointerTarget* t : targets)
            if (t->isActiveAndEnabled() && t->interactable() &&
                !dynamic_cast<eng::UiJoystick*>(t) && t->object().GetComponent<eng::UiRect>())
                shown.push_back(t);
        if (shown.empty()) return;
        eng::UiPointerTarget* t = shown[std::size_t(Pick(int(shown.size())))];
        Click(CentreOf(*t->object().GetComponent<eng::UiRect>()));
        ++counts["button clicks"];
    }

    void StartDrag(eng::Scene& scene) {
        std::vector<eng::UiJoystick*> sticks;
        for (const eng::Object* r : scene.roots()) r->GetComponentsInChildren(sticks);
        if (sticks.empty() || !sticks.front()->object().GetComponent<eng::UiRect>()) return;
        dragFrom_ = CentreOf(*sticks.front()->object().GetComponent<eng::UiRect>());
        dragTo_ = dragFrom_ + eng::Vec2{Between(-160, 160), Between(-160, 160)};
        dragFrames_ = 2 + Pick(120);
        dragAt_ = 0;
        eng::Input::InjectMouseMove(dragFrom_);
        eng::Input::InjectMouseButton(0, true, dragFrom_);
        ++counts["drags"];
    }

    bool ContinueDrag() {
        if (dragFrames_ <= 0) return false;
        ++dragAt_;
        eng::Vec2 at = dragFrom_ + (dragTo_ - dragFrom_) * std::min(1.0f, float(dragAt_) / 10);
        eng::Input::InjectMouseMove(at);
        if (dragAt_ >= dragFrames_) {
            eng::Input::InjectMouseButton(0, false, at);
            dragFrames_ = 0;
        }
        return true;
    }

    std::mt19937_64 rng_;
    std::map<eng::Key, int> held_;
    eng::Vec2 dragFrom_, dragTo_;
    int dragFrames_ = 0, dragAt_ = 0;
};

class SoakTest : public ::testing::Test {
  protected:
    SoakTest() { hub_testing::ResetHubWide(); }
    ~SoakTest() override {
        eng::Log::SetSink(nullptr);
        hub_testing::ResetHubWide();
    }
    testing_support::TempDataDir dataDir;
};

TEST_F(SoakTest, RandomPlayFromTheHubLeavesNoErrorAndNoGrowingMemory) {
    const long frames = EnvNumber("JIANGHU_SOAK_FRAMES", 10000);
    const auto seed = std::uint64_t(EnvNumber("JIANGHU_SOAK_SEED", 1));
    std::vector<std::string> errors;
    eng::Log::SetSink([&errors](eng::LogLevel level, std::string_view sub, std::string_view msg) {
        if (level >= eng::LogLevel::Error) errors.push_back(std::string(sub) + ": " + std::string(msg));
        if (level >= eng::LogLevel::Warn)
            std::fprintf(stderr, "[%s] %.*s\n", level >= eng::LogLevel::Error ? "error" : "warn",
                         int(msg.size()), msg.data());
    });
    eng::Random::Seed(seed);
    eng::Time::Reset();
    eng::WindowOptions options;
    options.headless = true;
    eng::AppWindow window(options);
    eng::Audio::Open();

    std::map<std::string, long> loads;
    std::vector<std::pair<long, double>> samples;
    RandomPlayer player(seed);
    {
        eng::Scene scene;
        scene.onFrameEnd = [&window, &scene] { window.Present(scene); };
        scene.Load("hub");
        std::string last = scene.loadedSceneName();
        ++loads[last];
        int resultShown = 0;
        for (long n = 0; n < frames; ++n) {
            player.Play(scene, n < kGrowthFrom);
            window.PollEvents();
            scene.Step(eng::Time::kFixedFrame);
            if (scene.loadedSceneName() != last) {
                last = scene.loadedSceneName();
                ++loads[last];
                resultShown = 0;
            }
            // The battle's result panel leads back to the hub.
            BattleController* bc = BattleController::instance;
            SlmtLayout* result = bc ? bc->slmtLayout.get() : nullptr;
            resultShown = result && result->object().activeInHierarchy() ? resultShown + 1 : 0;
            const bool leave = resultShown >= kResultFrames;
            if (eng::Screen::QuitRequested() || leave) {
                ++loads[leave ? "left the battle" : "quit asked"];
                eng::Screen::Reset();
                eng::Input::Reset();
                scene.Load("hub");
                last = scene.loadedSceneName();
                ++loads[last];
                resultShown = 0;
            }
            if ((n + 1) % kSampleEvery == 0) {
                samples.emplace_back(n + 1, ResidentMb());
                std::printf("frame %ld: %.1f MB resident, in the %s\n", n + 1,
                            samples.back().second, last.c_str());
                std::fflush(stdout);
            }
            ASSERT_TRUE(errors.empty()) << "frame " << n << ": " << errors.front();
        }
        scene.onFrameEnd = nullptr;
        scene.Clear();
    }
    eng::Audio::Close();
    eng::Text::Shutdown();

    std::string summary;
    for (const auto& [what, n] : loads) summary += " " + what + " " + std::to_string(n) + ",";
    for (const auto& [what, n] : player.counts) summary += " " + what + " " + std::to_string(n) + ",";
    std::printf("scenes and input:%s\n", summary.c_str());
    ASSERT_GE(loads["battle"], 1) << "the random play never reached the battle";

    double from = -1, to = -1;
    for (const auto& [frame, mb] : samples) {
        if (frame == kGrowthFrom) from = mb;
        to = mb;
    }
    if (from >= 0 && frames > kGrowthFrom) {
        ASSERT_LT(to - from, kMaxGrowthMb) << "resident memory grew from " << from << " MB at frame "
                                           << kGrowthFrom << " to " << to << " MB";
        std::printf("soak passed: %ld frames, no error, resident %.1f MB at frame %ld and %.1f MB "
                    "at the end (%+.1f MB)\n",
                    frames, from, kGrowthFrom, to, to - from);
    } else {
        std::printf("soak passed: %ld frames, no error (too short to weigh the memory)\n", frames);
    }
}

}  // namespace
