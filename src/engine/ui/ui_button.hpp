#pragma once
// A button: a click (press and release on it) calls its listeners and, when set, sends a
// message to a target object. It tints the graphic on its object by state.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_pointer_target.hpp"

namespace eng {

class UiButton : public UiPointerTarget {
  public:
    void AddOnClick(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void ClearOnClick() { listeners_.clear(); }
    // A click from code (keyboard shortcuts); nothing happens when not interactable.
    void Click();
    int clickCount() const { return clicks_; }

    void SetInteractable(bool on) override;
    void SetColors(Color normal, Color pressed, Color disabled);

    void Awake() override { ApplyTint(); }
    void OnPointerDown(const PointerEvent&) override { ApplyTint(); }
    void OnPointerUp(const PointerEvent&) override { ApplyTint(); }
    void OnPointerClick(const PointerEvent&) override { Click(); }
    void Read(FieldReader& f) override;

  private:
    void ApplyTint();
    std::vector<std::function<void()>> listeners_;
    Color normal_ = Color::White();
    Color pressed_{0.78f, 0.78f, 0.78f, 1};
    Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
    Handle<Object> messageTarget_;
    std::string message_;
    int clicks_ = 0;
};

}  // namespace eng
