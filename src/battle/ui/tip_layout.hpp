#pragma once
// A message panel over the dim backdrop. It pauses the game while shown and goes with its
// close button or Escape, like every layout.
#include <string>

#include "battle/ui/base_layout.hpp"

namespace eng {
class UiText;
}

class TipLayout : public BaseLayout {
  public:
    // The scene's tip layout: the battle and the hub set it to their own when created.
    static inline TipLayout* instance = nullptr;

    eng::Handle<eng::UiText> text;

    void ShowTip(const std::string& message);

    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;
};
