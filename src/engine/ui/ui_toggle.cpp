/*
 * Keeps a check graphic's enabled state in step with an on/off flag and tells the listeners when
 * the flag really changes.
 */
#include "engine/ui/ui_toggle.hpp"

#include "engine/core/fields.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace eng {

void UiToggle::SetIsOn(bool on, bool notify) {
    if (on == on_) return;
    on_ = on;
    ShowCheck();
    if (!notify) return;
    // A copy, so a listener may add or clear listeners during the loop.
    auto listeners = listeners_;
    for (auto& fn : listeners)
        if (fn) fn(on);
}

void UiToggle::SetCheckGraphic(UiGraphic* g) {
    check_ = g;
    ShowCheck();
}

void UiToggle::ShowCheck() {
    if (UiGraphic* g = check_.get()) g->SetEnabled(on_);
}

void UiToggle::Read(FieldReader& f) {
    UiPointerTarget::Read(f);
    f.Field("isOn", on_);
    f.Field("checkGraphic", check_);
}

JIANGHU_COMPONENT(UiToggle);

}  // namespace eng
