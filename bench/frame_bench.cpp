// Frame benchmark: the game's first scene as the game runs it headless, each frame stepped and
// then drawn through the null renderer (what a headless run draws), timed apart. First the
// first frame (the scene loaded, stepped and drawn with no picture read yet) ten times over,
// then 600 frames of play; prints medians and means in milliseconds and the draw's share. Then
// the same 600 frames drawn as a window shows them: SDL's software renderer at the window's
// 1280 x 720 (the screenshot path; a window under a plain X server draws the same way), the
// draw timed with its present.
//
//   SDL_AUDIODRIVER=dummy build/bench/frame_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/storage.hpp"
#include "engine/core/time.hpp"
#include "engine/null/null_renderer.hpp"
#include "engine/sdl/sdl_renderer.hpp"
#include "engine/render/render_world.hpp"
#include "engine/render/sprite_asset.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

}  // namespace

int main() {
    eng::Log::SetLevel(eng::LogLevel::Error);
    eng::Storage::SetDataDir("/tmp/jianghu-frame-bench");
    eng::NullRenderer renderer;

    std::vector<double> first, firstLoad;
    for (int run = 0; run < 10; ++run) {
        eng::SpriteAsset::ClearCache();
        eng::Time::Reset();
        eng::Random::Seed(1);
        eng::Scene scene;
        const auto t0 = Clock::now();
        scene.Load("fight");
        const auto t1 = Clock::now();
        scene.Step(kFrame);
        eng::RenderWorld::Of(scene).Draw(renderer);
        const auto t2 = Clock::now();
        firstLoad.push_back(Ms(t0, t1));
        first.push_back(Ms(t0, t2));
        scene.Clear();
    }
    std::printf("first frame (load, step, draw): median %.2f ms (of which loading %.2f ms)\n",
                Median(first), Median(firstLoad));

    eng::Time::Reset();
    eng::Random::Seed(1);
    eng::Scene scene;
    scene.Load("fight");
    std::vector<double> step, draw;
    for (int f = 0; f < 600; ++f) {
        const auto t0 = Clock::now();
        scene.Step(kFrame);
        const auto t1 = Clock::now();
        eng::RenderWorld::Of(scene).Draw(renderer);
        const auto t2 = Clock::now();
        step.push_back(Ms(t0, t1));
        draw.push_back(Ms(t1, t2));
    }
    const double s = Mean(step), d = Mean(draw);
    std::printf("600 frames: step mean %.3f ms (median %.3f), draw mean %.3f ms (median %.3f),"
                " draw %.0f %% of the frame\n",
                s, Median(step), d, Median(draw), 100 * d / (s + d));
    scene.Clear();

    auto window = eng::SdlRenderer::Offscreen(1280, 720);
    if (!window) {
        std::printf("no software renderer: the window's frames are not timed\n");
        return 1;
    }
    eng::Time::Reset();
    eng::Random::Seed(1);
    scene.Load("fight");
    step.clear();
    draw.clear();
    for (int f = 0; f < 600; ++f) {
        const auto t0 = Clock::now();
        scene.Step(kFrame);
        const auto t1 = Clock::now();
        eng::RenderWorld::Of(scene).Draw(*window);
        window->Present();
        const auto t2 = Clock::now();
        step.push_back(Ms(t0, t1));
        draw.push_back(Ms(t1, t2));
    }
    const double ws = Mean(step), wd = Mean(draw);
    std::printf("600 frames as a window draws them: step mean %.3f ms (median %.3f), draw mean"
                " %.3f ms (median %.3f), draw %.0f %% of the frame, %.0f %% of 1/60 s\n",
                ws, Median(step), wd, Median(draw), 100 * wd / (ws + wd), 100 * wd * 60 / 1000);
    scene.Clear();
    return 0;
}
