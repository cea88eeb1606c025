/*
 * Shows the battle unit's passive skills in a strip of slots. Start collects a view of each slot
 * in use, in child order; Update walks the skills at intervals and gives the nth skill that takes
 * a slot to the nth view, which RefreshSlot draws. Until Start has filled the list, nothing is
 * drawn.
 */
#include "battle/ui/sk_layout.hpp"

#include <cstdio>

#include "battle/battle_controller.hpp"
#include "battle/ui/layout_parts.hpp"
#include "core/balance_config.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "effects/passive/passive_skill.hpp"
#include "engine/core/time.hpp"

JIANGHU_COMPONENT(SkLayout);

using namespace layout_parts;

SkillSlotView SkillSlotView::FromSlot(eng::Object* slot) {
    SkillSlotView view;
    view.iconImage = ImageOf(slot, kIconChild);
    view.shadeImage = ImageOf(slot, kShadeChild);
    view.fillImage = ImageOf(slot, kFillChild);
    view.nameLabel = TextOf(slot, kNameChild);
    view.levelLabel = TextOf(slot, kLevelChild);
    view.timeLabel = TextOf(slot, kTimeChild);
    view.outerMarker = Part(slot, kOuterMarkerChild);
    view.innerMarker = Part(slot, kInnerMarkerChild);
    return view;
}

void SkLayout::Start() {
    eng::Object* container = skTr.get();
    slots.clear();
    if (!container) return;
    for (std::size_t i = 0; i < container->children().size(); ++i) {
        eng::Object* slot = container->children()[i];
        // The strip shows one slot per skill slot the battle unit has.
        const bool used = int(i) < BalanceConfig::skillSlots;
        // With 8 children and 5 skill slots, children 0 to 4 stay and 5 to 7 are hidden without a
        // view.
        slot->SetActive(used);
        if (!used) continue;
        SkillSlotView view = SkillSlotView::FromSlot(slot);
        if (TextTable::languageIndex == 1)
            if (eng::UiText* name = view.nameLabel.get()) name->SetFontSize(18);
        SetShown(slot, SkillSlotView::kHiddenChild, false);
        slots.push_back(view);
    }
}

void SkLayout::Update() {
    refreshTimer += eng::Time::deltaTime;
    if (!(refreshTimer > kRefreshSeconds)) return;
    // Starts from 0 again and drops the surplus: with frames of 0.04 s, every third one refreshes,
    // at 0.12 s.
    refreshTimer = 0;
    BattleController* battle = BattleController::instance;
    Unit* hero = battle ? battle->btlUnit.get() : nullptr;
    if (!hero) return;
    std::size_t n = 0;
    for (const auto& skill : hero->psvSkills) {
        if (!skill || skill->sourceWeapon) continue;  // a weapon's skill takes no slot
        // Skills beyond the last slot are not shown.
        if (n >= slots.size()) break;
        RefreshSlot(slots[n++], *skill);
    }
}

std::string SkLayout::FormatTime(float remaining) {
    // Written as a negation so that a NaN gives an empty text too.
    if (!(remaining > 0)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(remaining));
    return text;
}

void SkLayout::RefreshSlot(SkillSlotView& view, PassiveSkill& skill) {
    // Icons and markers are set on the first refresh only, so a slot relies on keeping the same
    // skill; name and level are written each time.
    if (!view.initialised) {
        view.initialised = true;
        SetSprite(view.iconImage.get(), skill.icon);
        SetSprite(view.shadeImage.get(), skill.icon);
        const bool inner = skill.powerKind == 4;
        if (eng::Object* m = view.innerMarker.get()) m->SetActive(inner);
        if (eng::Object* m = view.outerMarker.get()) m->SetActive(!inner);
    }
    SetText(view.nameLabel.get(), skill.skillName);
    SetText(view.levelLabel.get(),
            TextTable::GetText(kLevelPrefixKey) + std::to_string(skill.level));
    eng::UiImage* fill = view.fillImage.get();
    // While the effect runs there is no countdown: the time is blank and the fill empty.
    if (skill.effectActive) {
        SetText(view.timeLabel.get(), "");
        if (fill) fill->SetFillAmount(0);
        return;
    }
    const float remaining = skill.GetRemainingTime();
    SetText(view.timeLabel.get(), FormatTime(remaining));
    // With 2.5 left of an interval of 10 the fill is a quarter; an interval of 0 gives an empty
    // fill instead of a division by zero.
    if (fill) fill->SetFillAmount(skill.interval > 0 ? remaining / skill.interval : 0.0f);
}

void SkLayout::Read(eng::FieldReader& f) {
    f.Field("skTr", skTr);
}
