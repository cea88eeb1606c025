/*
 * Runs one round of the option choice at each opening: Show raises the realm, prunes the list if
 * due and draws a new order, then fills the views from it. Taps and number keys both end in
 * ChooseOption, which turns a view number into a list index through optionOrder, drops a one-time
 * option, runs it and closes the panel. The order is valid only for the list it was drawn from, so
 * it is cleared as soon as a choice is made.
 */
#include "battle/ui/hks_layout.hpp"

#include <algorithm>

#include "battle/battle_controller.hpp"
#include "battle/ui/hks_des_layout.hpp"
#include "battle/ui/layout_parts.hpp"
#include "core/balance_config.hpp"
#include "core/game_util.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "effects/passive/passive_skill.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/ui_button.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"
#include "skills/skill.hpp"

JIANGHU_COMPONENT(HKSLayout);

using namespace layout_parts;

void HKSLayout::BuildOptionList() {
    // Tests for a built list, not for a non-empty one, so a list that has been used up stays
    // empty.
    if (options) return;
    options.emplace();
    for (std::string_view key : PerkSystem::OptionKeys())
        options->push_back(PerkSystem::CreateSkillOption(key));
}

eng::Object* HKSLayout::View(int k) const {
    eng::Object* content = contentTr.get();
    return content && k >= 0 ? content->Child(std::size_t(k)) : nullptr;
}

int HKSLayout::OfferedCount() const {
    return std::min(kSlotCount, int(optionOrder.size()));
}

void HKSLayout::Start() {
    if (eng::Object* cn = imgCN.get()) cn->SetActive(TextTable::languageIndex == 0);
    if (eng::Object* en = imgEN.get()) en->SetActive(TextTable::languageIndex == 1);
    eng::Object* content = contentTr.get();
    // A second binding would make one tap count as two, which selects and confirms the option at
    // once.
    if (!content || viewsBound_) return;
    viewsBound_ = true;
    eng::Handle<HKSLayout> self(this);
    for (std::size_t i = 0; i < content->children().size(); ++i)
        if (auto* button = content->children()[i]->GetComponent<eng::UiButton>())
            button->AddOnClick([self, i] {
                if (HKSLayout* layout = self.get()) layout->OnOptionClicked(int(i));
            });
}

void HKSLayout::Show() {
    BaseLayout::Show();
    BuildOptionList();
    PerkSystem& perks = PerkSystem::GetInstance();
    // Every call counts as a step of the realm, so Show must run once per opening.
    perks.realmIndex += 1;
    std::vector<std::shared_ptr<PerkOption>>& list = *options;
    // Once the unit holds all the skills it can, options for other skills go; perks stay.
    if (!optionsPruned && int(perks.learnedSkills.size()) >= BalanceConfig::skillSlots) {
        optionsPruned = true;
        const auto& learned = perks.learnedSkills;
        // Walks from the end so that an erase moves only entries already checked. Skills are
        // compared by pointer, so a skill option stays only if it shares the very object that was
        // learned.
        for (std::size_t i = list.size(); i-- > 0;) {
            const auto& skill = list[i]->skill;
            if (skill && std::find(learned.begin(), learned.end(), skill) == learned.end())
                list.erase(list.begin() + std::ptrdiff_t(i));
        }
    }
    optionOrder = GameUtil::ShuffledRange(0, int(list.size()) - 1);
    for (int k = 0; k < kSlotCount; ++k) {
        eng::Object* view = View(k);
        // With two options left, views 0 and 1 are filled and view 2 is hidden.
        const bool offered = k < OfferedCount();
        if (view) view->SetActive(offered);
        if (offered) FillOptionSlot(view, *list[std::size_t(optionOrder[std::size_t(k)])]);
    }
}

void HKSLayout::FillOptionSlot(eng::Object* view, const PerkOption& option) {
    eng::UiText* label = TextOf(view, kLabelChild);
    SetFontSize(label, TextTable::languageIndex == 0 ? 20 : 16);
    std::string text = option.title;
    if (option.skill) {
        BattleController* battle = BattleController::instance;
        Unit* hero = battle ? battle->btlUnit.get() : nullptr;
        // With no battle or unit the skill counts as new.
        bool owned = false;
        if (hero)
            owned = std::any_of(hero->psvSkills.begin(), hero->psvSkills.end(),
                                [&](const auto& s) { return s.get() == option.skill.get(); });
        text =
            GameUtil::FormatHighlighted(TextTable::GetText(owned ? kOwnedFormatKey : kNewFormatKey),
                                        option.skill->skillName, option.title);
    }
    SetSprite(ImageOf(view, kIconChild), option.icon);
    SetText(label, text);
}

void HKSLayout::ChooseOption(int k) {
    if (k < 0 || k >= OfferedCount() || !options) return;
    std::vector<std::shared_ptr<PerkOption>>& list = *options;
    const auto at = std::size_t(optionOrder[std::size_t(k)]);
    if (at >= list.size()) return;
    // This copy keeps the option alive after the erase, for Choose and AddCard below. With an
    // order of 4, 0, 2, view 0 takes list entry 4.
    std::shared_ptr<PerkOption> option = list[at];
    if (!option->repeatable) list.erase(list.begin() + std::ptrdiff_t(at));
    // The list changed under the drawn order: nothing more is chosen from it in this showing.
    optionOrder.clear();
    option->Choose();
    BattleController* battle = gameCtl ? gameCtl.get() : BattleController::instance;
    if (battle)
        if (auto* description = dynamic_cast<HKSDesLayout*>(battle->hksDesLayout.get()))
            description->AddCard(*option);
    Close();
}

void HKSLayout::OnOptionClicked(int k) {
    if (k < 0 || k >= OfferedCount()) return;
    // Tapping view 0, then 2, then 2 again enlarges 0, moves the selection to 2 and then chooses
    // 2.
    if (selectedSlot == k) {
        SetScale(View(k), kRestScale);
        selectedSlot = -1;
        ChooseOption(k);
        return;
    }
    SetScale(View(k), kSelectedScale);
    if (selectedSlot >= 0) SetScale(View(selectedSlot), kRestScale);
    selectedSlot = k;
}

void HKSLayout::Update() {
    // Keys count from 1 and views from 0, so key 1 chooses view 0 without a first tap; 0 means no
    // key.
    if (int key = TakeNumberKey(kSlotCount)) {
        ChooseOption(key - 1);
        return;
    }
    // With nothing left to offer the list has no choice to close it: Escape does.
    if (OfferedCount() == 0 && IsTop() && eng::Input::GetKeyDown(eng::Key::Escape) &&
        !EscapeTakenThisFrame()) {
        TakeEscape();
        Close();
    }
}

void HKSLayout::Read(eng::FieldReader& f) {
    BaseLayout::Read(f);
    f.Field("contentTr", contentTr);
    f.Field("imgCN", imgCN);
    f.Field("imgEN", imgEN);
}
