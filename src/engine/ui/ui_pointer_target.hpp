#pragma once
// A UI element that takes the pointer: buttons, toggles, the joystick and game widgets.
// The event system finds the topmost element under a press (any graphic with raycastTarget,
// or a pointer target) and hands the press to the nearest pointer target on it or above it.
// Events arrive before the frame's updates and do not depend on the time scale.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {

struct PointerEvent {
    int pointerId = -1;  // -1 the mouse, else a touch id
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 pressPosition;
};

class UiPointerTarget : public Component {
  public:
    bool interactable() const { return interactable_; }
    virtual void SetInteractable(bool on) { interactable_ = on; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // A press and release on the same target.
    virtual void OnPointerClick(const PointerEvent&) {}
    bool pressed() const { return pressed_; }

    void Read(FieldReader& f) override;

  private:
    friend class UiEventSystem;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace eng
