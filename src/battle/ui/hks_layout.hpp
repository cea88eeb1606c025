#pragma once
// The skill option list: each time the skill gauge fills, three perk options are offered, and
// opening the list raises the perk system's realm. Choosing one runs its action, records it as
// a card in the skill description layout and closes the list; only repeatable options are
// offered again. With fewer than three options left the spare views are hidden and do nothing.
#include <memory>
#include <optional>
#include <vector>

#include "battle/ui/base_layout.hpp"

class PerkOption;

class HKSLayout : public BaseLayout {
  public:
    static constexpr int kSlotCount = 3;
    // Child names of an option view.
    static constexpr const char* kIconChild = "Icon";
    static constexpr const char* kLabelChild = "Label";
    // View scales: at rest and tapped once.
    static constexpr float kRestScale = 1.0f;
    static constexpr float kSelectedScale = 1.2f;
    // Text keys of the option text: a skill the unit owns already, a new skill.
    static constexpr const char* kOwnedFormatKey = "hks_option_upgrade";
    static constexpr const char* kNewFormatKey = "hks_option_new";

    // The three option views (children 0 to 2, each a button with an icon and a label).
    eng::Handle<eng::Object> contentTr;
    // The title images, shown in Chinese and in English only.
    eng::Handle<eng::Object> imgCN;
    eng::Handle<eng::Object> imgEN;
    // The options of the battle; none until BuildOptionList.
    std::optional<std::vector<std::shared_ptr<PerkOption>>> options;
    // Drawn at every showing: a permutation of the options.
    std::vector<int> optionOrder;
    // The view tapped once and not confirmed yet; -1 for none.
    int selectedSlot = -1;
    bool optionsPruned = false;

    // Builds the battle's options from the perk system's thirty keys; a second call keeps them.
    void BuildOptionList();
    void Show() override;
    // Fills one option view: icon, and the title (with the skill's name for a skill option).
    static void FillOptionSlot(eng::Object* view, const PerkOption& option);
    // Picks the option in view k (0..2); a view with no option does nothing.
    void ChooseOption(int k);
    // Two taps choose: the first enlarges the view, a second on the same view confirms it.
    void OnOptionClicked(int k);
    // How many views hold an option in this showing.
    int OfferedCount() const;

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    eng::Object* View(int k) const;
    bool viewsBound_ = false;
};
