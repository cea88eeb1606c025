/*
 * Injected events wait in one queue inside a single shared State, and NewFrame replays them in
 * order against the held keys, buttons and touches; the getters then only read the result. An
 * event that cannot be applied yet goes back into the queue for the next call. The Inject calls
 * accept out-of-range key and button codes, and NewFrame drops them. Virtual axes bypass the
 * queue, so a value set on them counts at once.
 */
#include "engine/core/input.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <stdexcept>

namespace eng {

namespace {

constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kButtons = 3;

struct Event {
    enum Kind { KeyEv, MouseMove, MouseButton, TouchDown, TouchMove, TouchUp } kind;
    int code = 0;  // key, button or touch id
    bool down = false;
    Vec2 pos;
};

struct State {
    // `held` lasts across frames, while NewFrame clears `down` and `up`. Slot 0 stays false
    // because NewFrame skips code 0.
    std::array<bool, kKeys> held{}, down{}, up{};
    std::array<bool, kButtons> mHeld{}, mDown{}, mUp{};
    Vec2 mouse;
    std::vector<Touch> touches;
    std::vector<Event> queue;
    std::map<std::string, float, std::less<>> virtualAxes;
};

State& S() {
    static State s;
    return s;
}

// Indexed by Key value, so the order must match the enum: entry 1 is "a" for Key::A and entry 63
// is "f12" for Key::F12. A missing entry would leave a null pointer for KeyFromName to compare.
const std::array<const char*, kKeys> kNames = {
    "unknown",   "a",          "b",        "c",         "d",  "e",     "f",          "g",
    "h",         "i",          "j",        "k",         "l",  "m",     "n",          "o",
    "p",         "q",          "r",        "s",         "t",  "u",     "v",          "w",
    "x",         "y",          "z",        "0",         "1",  "2",     "3",          "4",
    "5",         "6",          "7",        "8",         "9",  "space", "escape",     "return",
    "tab",       "backspace",  "left",     "right",     "up", "down",  "left shift", "right shift",
    "left ctrl", "right ctrl", "left alt", "right alt", "f1", "f2",    "f3",         "f4",
    "f5",        "f6",         "f7",       "f8",        "f9", "f10",   "f11",        "f12"};

// Any value outside 1 to kKeys - 1 becomes 0, which keeps array access in bounds; the key getters
// then answer false for 0 through `&& Index(k)`.
int Index(Key k) {
    int i = static_cast<int>(k);
    return (i > 0 && i < kKeys) ? i : 0;
}

Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace

void Input::NewFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.mDown.fill(false);
    s.mUp.fill(false);
    // Touches that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : s.touches) {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = {};
    }
    // Each key, the mouse and each touch change at most once a frame; an event that would change
    // one again waits for the next frame, and so does everything after it on that same input.
    std::vector<bool> keyChanged(kKeys, false), keyBlocked(kKeys, false);
    bool buttonChanged[kButtons] = {false, false, false};
    bool mouseBlocked = false;
    std::vector<int> touchChanged, touchBlocked;
    auto has = [](const std::vector<int>& v, int id) {
        return std::find(v.begin(), v.end(), id) != v.end();
    };
    std::vector<Event> later;
    for (const Event& e : s.queue) {
        if (e.kind == Event::KeyEv) {
            int k = e.code;
            if (k <= 0 || k >= kKeys) continue;
            auto uk = static_cast<std::size_t>(k);
            // This test comes before the repeat test because `held` does not yet reflect waiting
            // events. With press, release, press queued for an idle key, the first press applies
            // and the release waits; the second press would look like a repeat and be lost.
            if (keyBlocked[uk]) {
                later.push_back(e);
                continue;
            }
            if (e.down == s.held[uk]) continue;  // a repeat
            if (keyChanged[uk]) {
                keyBlocked[uk] = true;
                later.push_back(e);
                continue;
            }
            keyChanged[uk] = true;
            s.held[uk] = e.down;
            (e.down ? s.down : s.up)[uk] = true;
        } else if (e.kind == Event::MouseMove) {
            // One flag covers the pointer and all buttons, so a move queued after a waiting click
            // waits too and cannot overtake it.
            if (mouseBlocked)
                later.push_back(e);
            else
                s.mouse = e.pos;
        } else if (e.kind == Event::MouseButton) {
            int b = e.code;
            if (b < 0 || b >= kButtons) continue;
            auto ub = static_cast<std::size_t>(b);
            if (mouseBlocked) {
                later.push_back(e);
                continue;
            }
            // Checked before `mouse` is updated, so a waiting click does not move the pointer
            // early. Different buttons may still change in the same frame.
            if (e.down != s.mHeld[ub] && buttonChanged[ub]) {
                mouseBlocked = true;
                later.push_back(e);
                continue;
            }
            s.mouse = e.pos;
            // A repeated state still moves the pointer but sets no down or up flag.
            if (e.down == s.mHeld[ub]) continue;
            buttonChanged[ub] = true;
            s.mHeld[ub] = e.down;
            (e.down ? s.mDown : s.mUp)[ub] = true;
        } else {
            if (has(touchBlocked, e.code)) {
                later.push_back(e);
                continue;
            }
            Touch* t = FindTouch(e.code);
            if (e.kind == Event::TouchMove) {
                // Moves add up within a frame: x going from 10 to 13 and then 17 gives a delta of
                // 3 + 4 = 7. A touch that began this frame stays Began, and a move for an unknown
                // or ended touch is dropped.
                if (t && t->phase != Touch::Phase::Ended) {
                    t->deltaPosition += e.pos - t->position;
                    t->position = e.pos;
                    if (t->phase == Touch::Phase::Stationary) t->phase = Touch::Phase::Moved;
                }
                continue;
            }
            // A down and an up for one id are not applied in the same call. When an up is followed
            // by a down, the old touch shows as Ended now; the next call erases it first, so the
            // down finds no such id and begins a new touch.
            if (has(touchChanged, e.code)) {
                touchBlocked.push_back(e.code);
                later.push_back(e);
                continue;
            }
            touchChanged.push_back(e.code);
            if (e.kind == Event::TouchDown && !t) {
                s.touches.push_back({e.code, e.pos, {}, Touch::Phase::Began});
            } else if (e.kind == Event::TouchUp && t) {
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
                t->phase = Touch::Phase::Ended;
            }
        }
    }
    // Waiting events keep their relative order, which the next replay depends on.
    s.queue = std::move(later);
}

void Input::Reset() {
    // This also drops the virtual axes, so a custom axis name throws in GetAxis until it is set
    // again.
    S() = State{};
}

bool Input::GetKeyDown(Key k) {
    return S().down[static_cast<std::size_t>(Index(k))] && Index(k);
}
bool Input::GetKey(Key k) {
    return S().held[static_cast<std::size_t>(Index(k))] && Index(k);
}
bool Input::GetKeyUp(Key k) {
    return S().up[static_cast<std::size_t>(Index(k))] && Index(k);
}

bool Input::anyKeyDown() {
    const State& s = S();
    return std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; }) ||
           std::any_of(s.mDown.begin(), s.mDown.end(), [](bool b) { return b; });
}

Key Input::KeyFromName(std::string_view name) {
    std::string n(name);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "enter") n = "return";
    if (n == "esc") n = "escape";
    // Starts at 1, so "unknown" is rejected like any other bad name.
    for (int i = 1; i < kKeys; ++i)
        if (n == kNames[static_cast<std::size_t>(i)]) return static_cast<Key>(i);
    throw std::invalid_argument("unknown key name '" + std::string(name) + "'");
}

const char* Input::KeyName(Key k) {
    return kNames[static_cast<std::size_t>(Index(k))];
}

Vec2 Input::mousePosition() {
    return S().mouse;
}

bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && S().mDown[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && S().mHeld[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && S().mUp[static_cast<std::size_t>(b)];
}

// Touches that ended this frame are counted too, since they stay listed until the next NewFrame.
int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int i) {
    const auto& t = S().touches;
    if (i < 0 || i >= static_cast<int>(t.size()))
        throw std::out_of_range("no touch " + std::to_string(i));
    return t[static_cast<std::size_t>(i)];
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

float Input::GetAxis(std::string_view name) {
    float v = 0;
    if (name == "Horizontal") {
        // Each side is 0 or 1, so holding D and Left gives 1 - 1 = 0, and the virtual value is
        // then used.
        v = static_cast<float>((GetKey(Key::D) || GetKey(Key::Right)) -
                               (GetKey(Key::A) || GetKey(Key::Left)));
    } else if (name == "Vertical") {
        v = static_cast<float>((GetKey(Key::W) || GetKey(Key::Up)) -
                               (GetKey(Key::S) || GetKey(Key::Down)));
    } else if (!S().virtualAxes.contains(name)) {
        throw std::invalid_argument("unknown input axis '" + std::string(name) + "'");
    }
    if (v != 0) return v;
    auto it = S().virtualAxes.find(name);
    return it == S().virtualAxes.end() ? 0.0f : it->second;
}

void Input::SetVirtualAxis(std::string_view name, float value) {
    // Setting 0 keeps the entry, so the name stays known to GetAxis. A value of 1.5 is stored as
    // 1.
    auto it = S().virtualAxes.find(name);
    float v = mathf::Clamp(value, -1, 1);
    if (it == S().virtualAxes.end())
        S().virtualAxes.emplace(std::string(name), v);
    else
        it->second = v;
}

void Input::InjectKey(Key k, bool down) {
    S().queue.push_back({Event::KeyEv, static_cast<int>(k), down, {}});
}
void Input::InjectMouseMove(Vec2 p) {
    S().queue.push_back({Event::MouseMove, 0, false, p});
}
void Input::InjectMouseButton(int b, bool down, Vec2 p) {
    S().queue.push_back({Event::MouseButton, b, down, p});
}
void Input::InjectTouchDown(int id, Vec2 p) {
    S().queue.push_back({Event::TouchDown, id, true, p});
}
void Input::InjectTouchMove(int id, Vec2 p) {
    S().queue.push_back({Event::TouchMove, id, false, p});
}
void Input::InjectTouchUp(int id, Vec2 p) {
    S().queue.push_back({Event::TouchUp, id, false, p});
}

}  // namespace eng
