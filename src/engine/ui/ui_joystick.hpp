#pragma once
// An on-screen joystick base: pressing and dragging on it moves its knob within a radius and
// reports the direction (length up to 1) on two named input axes, so game code reads the same
// axes for keys and touch. Releasing centres it and reports 0.
#include <string>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_pointer_target.hpp"

namespace eng {

class UiRect;

class UiJoystick : public UiPointerTarget {
  public:
    Vec2 direction() const { return direction_; }
    // The knob's travel in canvas units (half the base's width when 0).
    void SetRadius(float r) { radius_ = r; }
    void SetKnob(UiRect* knob) { knob_ = knob; }
    void SetAxes(std::string horizontal, std::string vertical);
    const std::string& horizontalAxis() const { return horizontal_; }
    const std::string& verticalAxis() const { return vertical_; }
    void SetDeadZone(float d) { deadZone_ = d; }

    void OnPointerDown(const PointerEvent& e) override { Follow(e.position); }
    void OnDrag(const PointerEvent& e) override { Follow(e.position); }
    void OnPointerUp(const PointerEvent&) override { Release(); }
    void OnDisable() override { Release(); }
    void Read(FieldReader& f) override;

  private:
    void Follow(Vec2 screen);
    void Release();
    void Report();
    Vec2 direction_;
    float radius_ = 0, deadZone_ = 0.1f;
    Handle<UiRect> knob_;
    std::string horizontal_ = "Horizontal", vertical_ = "Vertical";
};

}  // namespace eng
