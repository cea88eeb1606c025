/*
 * Opens the SDL window and its renderer, falls back to a null renderer, and links both to the
 * engine's input and frame draw. The constructor leaves renderer_ set in either case, so the other
 * methods use it unchecked, while window_ tells the two modes apart. Each frame PollEvents feeds
 * Input and Screen, and later Present draws the scene. Stop signals reach the game through a flag
 * that PollEvents reads, because a signal handler may do very little itself.
 */
#include "engine/sdl/app_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <csignal>

#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/null/null_renderer.hpp"
#include "engine/render/render_world.hpp"
#include "engine/render/screen.hpp"
#include "engine/sdl/sdl_renderer.hpp"

namespace eng {

namespace {

// Maps physical key positions, not the letters of the user's layout. The range cases need the Key
// values to run in the same unbroken order as SDL's scancodes: B is one past A in both. SDL places
// 0 after 9, so 0 cannot join the digit range and has its own case.
Key FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_KP_1:
            return Key::Num1;
        case SDL_SCANCODE_KP_2:
            return Key::Num2;
        case SDL_SCANCODE_KP_3:
            return Key::Num3;
        case SDL_SCANCODE_KP_4:
            return Key::Num4;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

// Written by the signal handler and read by normal code, hence volatile sig_atomic_t. Nothing here
// sets it back to 0, so once a signal has come, each later PollEvents asks to quit again.
volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int sig) {
    g_stopSignal = sig;
}

// Our own handlers, not SDL's: SDL's turn a signal into a quit event that only a window's event
// loop reads, so a headless run would never stop. The handler is reset after one signal, so a
// second Ctrl-C ends a game that does not get to its next frame.
void CatchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

// Gives the button index passed to Input. SDL numbers the middle button before the right one, so
// the order changes here; -1 marks the extra buttons, which PollEvents drops.
int MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

AppWindow::AppWindow(const WindowOptions& o) {
    // Must run before SDL_InitSubSystem, since SDL reads the signal hint while its event system
    // starts.
    CatchStopSignals();
    if (!o.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            headlessReason_ = std::string("no display: ") + SDL_GetError();
        } else {
            // Set as soon as the subsystem is up, not when the window opens, so the destructor
            // balances the init even if a later step fails.
            ownsVideo_ = true;
            SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!w) {
                headlessReason_ = std::string("no window: ") + SDL_GetError();
            } else if (auto r = SdlRenderer::ForWindow(w)) {
                // The window is kept only once it has a renderer. Until then window_ stays null,
                // so a half-finished start counts as headless and falls through to the null
                // renderer.
                window_ = w;
                renderer_ = std::move(r);
            } else {
                SDL_DestroyWindow(w);
                headlessReason_ = "no renderer for the window";
            }
        }
    }
    if (!renderer_) renderer_ = std::make_unique<NullRenderer>(o.width, o.height);
    Screen::SetSize(renderer_->width(), renderer_->height());
    Renderer::SetCurrent(renderer_.get());
}

AppWindow::~AppWindow() {
    // After this object is gone no PollEvents would read the flag, so the signals get back their
    // default action of ending the process.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // Clears the global pointer only if it still points at this renderer; another one may have
    // been made current since.
    if (Renderer::Current() == renderer_.get()) Renderer::SetCurrent(nullptr);
    // The order matters: the renderers go before the window that one of them draws to, and the
    // window before the video subsystem it lives in.
    offscreen_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int AppWindow::stopSignal() {
    return g_stopSignal;
}

void AppWindow::PollEvents() {
    if (g_stopSignal) Screen::Quit();
    if (window_) {
        auto* w = static_cast<SDL_Window*>(window_);
        int ww = 1, wh = 1;
        SDL_GetWindowSize(w, &ww, &wh);
        // Mouse events come in window points, which on a high-density display are larger than
        // pixels. With a 1280x720 window and 2560x1440 pixels both factors are 2, so a click at
        // (100, 50) becomes (200, 1340). The max keeps a zero-sized window from dividing by zero.
        float sx = static_cast<float>(renderer_->width()) / static_cast<float>(std::max(ww, 1));
        float sy = static_cast<float>(renderer_->height()) / static_cast<float>(std::max(wh, 1));
        float h = static_cast<float>(renderer_->height());
        // Window points (top-left, y down) to screen pixels (bottom-left, y up).
        auto toScreen = [&](int x, int y) {
            return Vec2{static_cast<float>(x) * sx, h - static_cast<float>(y) * sy};
        };
        // SDL gives finger positions as fractions of the window, so they scale by the pixel size
        // directly: (0.5, 0.25) at 1280x720 becomes (640, 540).
        auto fingerToScreen = [&](float x, float y) {
            return Vec2{x * static_cast<float>(renderer_->width()), h - y * h};
        };
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    Screen::Quit();
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // The system's auto-repeat sends more key-down events while a key is held;
                    // only the real press and release are passed on.
                    if (!e.key.repeat)
                        Input::InjectKey(FromScancode(e.key.keysym.scancode),
                                         e.type == SDL_KEYDOWN);
                    break;
                case SDL_MOUSEMOTION:
                    // SDL also makes mouse events out of touches. The finger cases below already
                    // report those, so the copies are left out here and for the buttons.
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        Input::InjectMouseMove(toScreen(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID && MouseButton(e.button.button) >= 0)
                        Input::InjectMouseButton(MouseButton(e.button.button),
                                                 e.type == SDL_MOUSEBUTTONDOWN,
                                                 toScreen(e.button.x, e.button.y));
                    break;
                case SDL_FINGERDOWN:
                    Input::InjectTouchDown(static_cast<int>(e.tfinger.fingerId),
                                           fingerToScreen(e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERMOTION:
                    Input::InjectTouchMove(static_cast<int>(e.tfinger.fingerId),
                                           fingerToScreen(e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERUP:
                    Input::InjectTouchUp(static_cast<int>(e.tfinger.fingerId),
                                         fingerToScreen(e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        Screen::SetSize(renderer_->width(), renderer_->height());
                    break;
                default:
                    break;
            }
        }
    }
    // Runs after the queue is drained, so the new input frame has all events of this poll, and it
    // runs in headless mode too.
    Input::NewFrame();
}

void AppWindow::Present(Scene& scene) {
    // The off-screen draw must come before the normal one: RenderWorld::Draw ends by writing the
    // pending captures from whichever renderer it was given, and the null renderer is not the one
    // to take them from.
    if (!window_ && Screen::HasPendingCaptures()) {
        // The picture shows what a window would: the frame drawn by SDL's software renderer
        // into a surface of the same size.
        if (!offscreen_ || offscreen_->width() != renderer_->width() ||
            offscreen_->height() != renderer_->height())
            offscreen_ = SdlRenderer::Offscreen(renderer_->width(), renderer_->height());
        if (offscreen_) {
            RenderWorld::Of(scene).Draw(*offscreen_);
            offscreen_->Present();
        } else {
            // Never a picture of nothing in its place.
            Screen::FailPendingCaptures("no off-screen renderer to draw the frame");
        }
    }
    RenderWorld::Of(scene).Draw(*renderer_);
    renderer_->Present();
}

}  // namespace eng
