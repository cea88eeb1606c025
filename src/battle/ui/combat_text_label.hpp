#pragma once
// The label of one floating combat text. Its look (colour, size and the rise) is chosen by the
// text's kind; a changed kind replays the look, as a new hit replays the pop.
#include <string>

#include "battle/ui/floating_text_type.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class UiText;
}

class CombatTextLabel : public eng::Component {
  public:
    FloatingTextType combatTextType = FloatingTextType::UnsetInvalid;
    bool combatTextShown = false;
    // The text label on the same object (looked up at creation when not set).
    eng::Handle<eng::UiText> combatText;

    // Shows the text in the look of the kind.
    void ShowText(FloatingTextType type, const std::string& text);
    // Shows a number: shield, heavy and critical numbers carry their prefix, the rest only the
    // digits.
    void ShowNumber(FloatingTextType type, int value);
    // What ShowNumber puts on the label.
    static std::string FormatNumber(FloatingTextType type, int value);

    int shownNumber() const { return number_; }
    const std::string& shownText() const { return text_; }
    // The kind whose look was last played.
    FloatingTextType playedType() const { return played_; }

    void Awake() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    void PlayLook();

    int number_ = 0;
    std::string text_;
    FloatingTextType played_ = FloatingTextType::UnsetInvalid;
};
