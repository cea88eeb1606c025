#pragma once
// Keyboard, pointer and touch input, polled once per frame.
//
// The window (or a test) queues events with the Inject* calls; NewFrame, called once before
// each frame step, applies them, so "went down" and "went up" hold for exactly one frame.
// A press and a release of the same key queued for one frame are spread over two frames, so
// a quick tap is never lost. Screen points are pixels, origin bottom-left, y up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

enum class Key : int {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int id = 0;
    Vec2 position;
    Vec2 deltaPosition;
    Phase phase = Phase::Began;
};

class Input {
  public:
    // Applies the queued events: the start of a new input frame.
    static void NewFrame();
    // Forgets all state and queued events (tests, scene changes).
    static void Reset();

    static bool GetKeyDown(Key k);
    static bool GetKey(Key k);
    static bool GetKeyUp(Key k);
    // By name: "a".."z", "0".."9", "space", "escape", "return", "tab", "backspace", "left",
    // "right", "up", "down", "left shift", …, "f1".."f12" (case ignored). Unknown names throw.
    static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyFromName(name)); }
    static bool GetKey(std::string_view name) { return GetKey(KeyFromName(name)); }
    static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyFromName(name)); }
    static Key KeyFromName(std::string_view name);
    static const char* KeyName(Key k);
    static bool anyKeyDown();

    // Mouse: button 0 left, 1 right, 2 middle.
    static Vec2 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    static Touch GetTouch(int index);  // 0 <= index < touchCount()
    static const std::vector<Touch>& touches();

    // Named axes from -1 to 1: "Horizontal" (A/D, Left/Right) and "Vertical" (S/W, Down/Up).
    // When the keys give 0 the on-screen controls' value for that name is used. An unknown
    // name throws.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    // On-screen controls report their axes here (0 when released).
    static void SetVirtualAxis(std::string_view name, float value);

    // Event injection (the window, and tests).
    static void InjectKey(Key k, bool down);
    static void InjectMouseMove(Vec2 screen);
    static void InjectMouseButton(int button, bool down, Vec2 screen);
    static void InjectTouchDown(int id, Vec2 screen);
    static void InjectTouchMove(int id, Vec2 screen);
    static void InjectTouchUp(int id, Vec2 screen);
};

}  // namespace eng
