/*
 * Converts a pointer position into a knob offset and two input axis values. Presses and drags go
 * through Follow, while release and disabling go through Release; both pass direction_ on by way
 * of Report.
 */
#include "engine/ui/ui_joystick.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {

void UiJoystick::SetAxes(std::string horizontal, std::string vertical) {
    horizontal_ = std::move(horizontal);
    vertical_ = std::move(vertical);
}

void UiJoystick::Follow(Vec2 screen) {
    UiRect* r = GetComponent<UiRect>();
    if (!r) return;
    UiCanvas* c = r->canvas();
    float scale = c ? c->scaleFactor() : 1.0f;
    float radius = radius_ > 0 ? radius_ : r->Box().size().x * 0.5f;
    if (radius <= 0) return;
    // With radius 50, a pointer 100 units to the right gives (2,0), cut to (1,0), and the knob
    // stops at 50.
    Vec2 offset = screen / scale - r->Box().center();
    Vec2 d = offset / radius;
    if (d.Length() > 1) d = d.Normalized();
    // The dead zone silences only the reported direction; the knob still follows the pointer.
    direction_ = d.Length() < deadZone_ ? Vec2{} : d;
    if (UiRect* k = knob_.get()) k->SetAnchoredPosition(d * radius);
    Report();
}

void UiJoystick::Release() {
    direction_ = {};
    if (UiRect* k = knob_.get()) k->SetAnchoredPosition({0, 0});
    Report();
}

void UiJoystick::Report() {
    // An empty name switches that axis off.
    if (!horizontal_.empty()) Input::SetVirtualAxis(horizontal_, direction_.x);
    if (!vertical_.empty()) Input::SetVirtualAxis(vertical_, direction_.y);
}

void UiJoystick::Read(FieldReader& f) {
    UiPointerTarget::Read(f);
    f.Field("radius", radius_);
    f.Field("deadZone", deadZone_);
    f.Field("knob", knob_);
    f.Field("horizontalAxis", horizontal_);
    f.Field("verticalAxis", vertical_);
}

JIANGHU_COMPONENT(UiJoystick);

}  // namespace eng
