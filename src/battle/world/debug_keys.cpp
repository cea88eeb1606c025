/*
 * Polls the two test keys once a frame. The screenshot also works while the game is held; slow
 * motion starts only while it runs.
 */
#include "battle/world/debug_keys.hpp"

#include <chrono>

#include "core/game_state.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"

JIANGHU_COMPONENT(DebugKeys);

std::string DebugKeys::ShotName(long long millis) {
    // A moment of 1500 gives shot_1500.png.
    return std::string(kPrefix) + std::to_string(millis) + kExtension;
}

void DebugKeys::Update() {
    if (eng::Input::GetKeyDown(eng::Key::I)) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        const auto path = eng::Screen::CaptureScreenshot(ShotName(ms), kFolder);
        eng::Log::Info("debug", "screenshot taken: ", path.string());
    }
    // A layout or panel holds the game still; slow motion must not start it again.
    const bool paused = eng::Time::timeScale == 0 || GameState::openPanelCount > 0 ||
                        GameState::pausingPanelCount > 0;
    // The scale is set, not multiplied, so pressing L again keeps half speed.
    if (eng::Input::GetKeyDown(eng::Key::L) && !paused) eng::Time::timeScale = kSlowScale;
}
