#pragma once
// The game's presentation: a window with the SDL renderer, or headless with the null renderer
// when asked or when no window can be opened. Either way the same frame draw runs.
#include <memory>
#include <string>

namespace eng {

class Renderer;
class Scene;

struct WindowOptions {
    bool headless = false;
    int width = 1280, height = 720;
    std::string title = "Jianghu";
};

class AppWindow {
  public:
    explicit AppWindow(const WindowOptions& options);
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    bool headless() const { return window_ == nullptr; }
    Renderer& renderer() { return *renderer_; }

    // Turns the window's events into input (keys, mouse, touches, resizes, close) and starts
    // the input frame. Call once before each scene step.
    void PollEvents();
    // Draws the scene's frame and shows it.
    void Present(Scene& scene);

  private:
    void* window_ = nullptr;  // SDL_Window
    std::unique_ptr<Renderer> renderer_;
    bool ownsVideo_ = false;
};

}  // namespace eng
