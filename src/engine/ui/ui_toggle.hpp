#pragma once
// A toggle: a click flips it; its check graphic shows while it is on.
#include <functional>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/ui/ui_pointer_target.hpp"

namespace eng {

class UiGraphic;

class UiToggle : public UiPointerTarget {
  public:
    bool isOn() const { return on_; }
    // Listeners hear the change unless `notify` is false (restoring a saved setting).
    void SetIsOn(bool on, bool notify = true);
    void AddOnValueChanged(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }
    void ClearOnValueChanged() { listeners_.clear(); }
    void SetCheckGraphic(UiGraphic* g);

    void Start() override { ShowCheck(); }
    void OnPointerClick(const PointerEvent&) override { SetIsOn(!on_); }
    void Read(FieldReader& f) override;

  private:
    void ShowCheck();
    bool on_ = false;
    Handle<UiGraphic> check_;
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace eng
