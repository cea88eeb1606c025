#pragma once
// Frame time. The scene sets these once per frame; the game reads them.
#include <cstdint>

namespace eng {

struct Time {
    static inline float timeScale = 1.0f;
    static inline float deltaTime = 0.0f;          // scaled: real delta × time scale
    static inline float unscaledDeltaTime = 0.0f;  // real delta
    static inline double time = 0.0;               // scaled time since start
    static inline double unscaledTime = 0.0;       // real time since start
    static inline std::int64_t frameCount = 0;
    static inline int targetFrameRate = 60;
    static constexpr float kFixedFrame = 1.0f / 60.0f;

    static void Reset() {
        timeScale = 1.0f;
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = 0.0;
        frameCount = 0;
    }
};

}  // namespace eng
