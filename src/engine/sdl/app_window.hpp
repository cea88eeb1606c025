#pragma once
// The game's presentation: a window with the SDL renderer, or headless with the null renderer
// when asked or when no window can be opened. Either way the same frame draw runs; a headless
// frame that is to be captured is drawn for real, in software, off screen.
//
// SIGINT and SIGTERM are read in both modes: the next PollEvents asks the game to quit, as the
// window's close button does.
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
    // Why a window was asked for but none opened; empty when there is a window or none was asked.
    const std::string& headlessReason() const { return headlessReason_; }
    Renderer& renderer() { return *renderer_; }
    // The signal (SIGINT, SIGTERM) that asked the game to stop, or 0.
    static int stopSignal();

    // Turns the window's events into input (keys, mouse, touches, resizes, close) and starts
    // the input frame. Call once before each scene step.
    void PollEvents();
    // Draws the scene's frame and shows it.
    void Present(Scene& scene);

  private:
    void* window_ = nullptr;  // SDL_Window
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Renderer> offscreen_;  // headless: draws the frames that are captured
    std::string headlessReason_;
    bool ownsVideo_ = false;
};

}  // namespace eng
