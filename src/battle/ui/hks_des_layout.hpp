#pragma once
// The list of what the player chose from the skill option list in this battle: one card per
// choice under the title of the realm reached, or a tip while nothing is chosen yet.
#include "battle/ui/base_layout.hpp"

namespace eng {
class UiText;
}
class PerkOption;

class HKSDesLayout : public BaseLayout {
  public:
    // Child names of a card.
    static constexpr const char* kSkillMarkerChild = "SkillMark";
    static constexpr const char* kIconChild = "Icon";
    static constexpr const char* kLabelChild = "Label";
    // The tip shown while no option is chosen.
    static constexpr const char* kTipText = "尚未选择武学，功力积满即可领悟";

    eng::Handle<eng::Object> contentTr;
    eng::Handle<eng::UiText> text;
    eng::Handle<eng::UiText> textTip;
    // The card template.
    eng::TemplateRef hksPrab;

    void Show() override;
    // Adds a card for the chosen option; the cards stay for the whole battle, in choice order.
    void AddCard(const PerkOption& option);
    static void FillCard(eng::Object* card, const PerkOption& option);

    void Read(eng::FieldReader& f) override;
};
