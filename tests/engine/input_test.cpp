// Keys, pointer and axes: polled once per frame from queued events.
#include "engine/core/input.hpp"

#include <gtest/gtest.h>

using eng::Input;
using eng::Key;

namespace {

// Input keeps its state in statics, so a key left down by one test would still be down in the
// next. Resetting on both sides of a test cuts that off.
class InputTest : public ::testing::Test {
  protected:
    InputTest() { Input::Reset(); }
    ~InputTest() override { Input::Reset(); }
    struct Reading {
        bool down, held, up;
        bool operator==(const Reading&) const = default;
    };
    // Takes the three answers for one key within one frame, so a whole press can be compared as a
    // list. Down and up mark the frame of the change, held the time between: the press frame reads
    // true, true, false and the release frame false, false, true.
    static Reading Read(Key k) {
        return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)};
    }
};

TEST_F(InputTest, KeyPressedHeldTwoFramesAndReleased) {
    std::vector<Reading> seen;
    Input::InjectKey(Key::Space, true);
    Input::NewFrame();
    seen.push_back(Read(Key::Space));
    Input::NewFrame();
    seen.push_back(Read(Key::Space));
    Input::NewFrame();
    seen.push_back(Read(Key::Space));
    Input::InjectKey(Key::Space, false);
    Input::NewFrame();
    seen.push_back(Read(Key::Space));
    Input::NewFrame();
    seen.push_back(Read(Key::Space));
    const std::vector<Reading> expected = {{true, true, false},
                                           {false, true, false},
                                           {false, true, false},
                                           {false, false, true},
                                           {false, false, false}};
    EXPECT_EQ(seen, expected);
}

// J gets two changes before a frame is polled. Only the first is applied in that frame and the
// release waits for the next, otherwise a quick tap would never be seen as down.
TEST_F(InputTest, TapWithinOneFrameIsSpreadOverTwo) {
    Input::InjectKey(Key::J, true);
    Input::InjectKey(Key::J, false);
    Input::InjectKey(Key::K, true);  // another key in the same frame is not held back
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::J));
    EXPECT_TRUE(Input::GetKeyDown(Key::K));
    EXPECT_FALSE(Input::GetKeyUp(Key::J));
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::J));
    EXPECT_FALSE(Input::GetKey(Key::J));
    EXPECT_TRUE(Input::GetKey(Key::K));
}

TEST_F(InputTest, KeysByNameAndUnknownNamesFail) {
    Input::InjectKey(Key::Num3, true);
    Input::InjectKey(Key::Escape, true);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyDown("3"));
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_EQ(Input::KeyFromName("Left Shift"), Key::LeftShift);
    EXPECT_THROW(Input::KeyFromName("hyper"), std::invalid_argument);
    EXPECT_THROW(Input::GetAxis("Sideways"), std::invalid_argument);
}

TEST_F(InputTest, AxesFromKeys) {
    struct Case {
        std::vector<Key> held;
        float h, v;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::D}, 1, 0},
        {{Key::Left}, -1, 0},
        {{Key::A, Key::D}, 0, 0},
        {{Key::W, Key::Right}, 1, 1},
        {{Key::S}, 0, -1},
    };
    // Injected keys stay held until released, so each case needs its own reset. Opposite keys add
    // up: A gives -1 and D gives 1, so both together read 0.
    for (const Case& c : cases) {
        Input::Reset();
        for (Key k : c.held) Input::InjectKey(k, true);
        Input::NewFrame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.h);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.v);
    }
}

TEST_F(InputTest, PointerAndTouchPhases) {
    Input::InjectMouseMove({10, 20});
    // A button event carries its own position, so the later (12, 22) replaces the move to (10, 20)
    // within the same frame.
    Input::InjectMouseButton(0, true, {12, 22});
    Input::InjectTouchDown(7, {100, 100});
    Input::NewFrame();
    EXPECT_EQ(Input::mousePosition(), eng::Vec2(12, 22));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, eng::Touch::Phase::Began);
    Input::InjectTouchMove(7, {110, 100});
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, eng::Touch::Phase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, eng::Vec2(10, 0));
    // A lifted touch stays listed for one frame so that its Ended phase can be read, and the count
    // drops to 0 in the frame after.
    Input::InjectTouchUp(7, {110, 100});
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, eng::Touch::Phase::Ended);
    Input::NewFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
