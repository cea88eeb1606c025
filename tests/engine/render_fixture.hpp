#pragma once
// Pixel tests: a scene drawn by the software renderer into an off-screen surface.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/camera.hpp"
#include "engine/core/input.hpp"
#include "engine/render/render_world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/sdl/sdl_renderer.hpp"
#include "support/test_scene.hpp"

namespace testing_support {

class RenderTest : public SceneTest {
  protected:
    static constexpr int kWidth = 200, kHeight = 200;
    RenderTest() {
        eng::Input::Reset();
        eng::Screen::Reset();
        renderer = eng::SdlRenderer::Offscreen(kWidth, kHeight);
        eng::Renderer::SetCurrent(renderer.get());
        eng::Screen::SetSize(kWidth, kHeight);
    }
    ~RenderTest() override {
        scene.Clear();
        eng::Renderer::SetCurrent(nullptr);
        eng::Input::Reset();
        eng::Screen::Reset();
        eng::Screen::SetSize(1280, 720);
    }
    // A camera at the origin showing `halfHeight` world units above and below the centre.
    eng::Camera& AddCamera(float halfHeight = 1.0f, eng::Color background = eng::Color::Black()) {
        eng::Object* o = scene.CreateObject("Camera");
        auto& cam = o->AddComponent<eng::Camera>();
        cam.SetOrthographicSize(halfHeight);
        cam.SetBackgroundColor(background);
        return cam;
    }
    // Draws the current frame and reads it back.
    eng::Image Draw() {
        eng::RenderWorld::Of(scene).Draw(*renderer);
        eng::Image img;
        EXPECT_TRUE(renderer->ReadPixels(img));
        return img;
    }
    // Pixels whose colour passes `keep`.
    static int Count(const eng::Image& img, const std::function<bool(eng::Color)>& keep) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (keep(img.At(x, y))) ++n;
        return n;
    }
    static bool Near(eng::Color a, eng::Color b, float eps = 0.03f) {
        return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps &&
               std::fabs(a.b - b.b) <= eps;
    }
    std::unique_ptr<eng::SdlRenderer> renderer;
};

}  // namespace testing_support
