/*
 * Turns a click into listener calls followed by an optional message, and keeps the graphics on the
 * same object tinted to match the state. The setters for interactability and colours both end in
 * ApplyTint, so a change shows without waiting for a pointer event.
 */
#include "engine/ui/ui_button.hpp"

#include "engine/core/fields.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace eng {

void UiButton::Click() {
    if (!interactable() || !isActiveAndEnabled()) return;
    ++clicks_;
    // Listeners may destroy this button (closing its panel): run from a copy.
    auto listeners = listeners_;
    Handle<Object> target = messageTarget_;
    std::string message = message_;
    for (auto& fn : listeners)
        if (fn) fn();
    // The handle is tested only after the listeners have run, as one of them may have destroyed
    // the target.
    if (!message.empty() && target) target->SendMessage(message);
}

void UiButton::SetInteractable(bool on) {
    UiPointerTarget::SetInteractable(on);
    ApplyTint();
}

void UiButton::SetColors(Color normal, Color pressed, Color disabled) {
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
    ApplyTint();
}

void UiButton::ApplyTint() {
    // Disabled wins over pressed: a button switched off in mid-press takes the disabled colour at
    // once.
    Color c = !interactable() ? disabled_ : UiPointerTarget::pressed() ? pressed_ : normal_;
    for (UiGraphic* g : object().GetComponents<UiGraphic>()) g->SetTint(c);
}

void UiButton::Read(FieldReader& f) {
    UiPointerTarget::Read(f);
    f.Field("normalColor", normal_);
    f.Field("pressedColor", pressed_);
    f.Field("disabledColor", disabled_);
    f.Field("clickTarget", messageTarget_);
    f.Field("clickMessage", message_);
}

JIANGHU_COMPONENT(UiButton);

}  // namespace eng
