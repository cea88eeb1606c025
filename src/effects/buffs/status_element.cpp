#include "effects/buffs/status_element.hpp"

#include <algorithm>

#include "battle/battle_controller.hpp"
#include "core/balance_config.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/core/time.hpp"

StatusElement::StatusElement(BuffHandler& owner, int bufferIndex, bool showIconFlag)
    : handler(owner), showIcon(showIconFlag) {
    // Icons live under the unit's icon child and go with the unit; a unit without one shows
    // no icons, so none is made.
    eng::Object* parent = handler.iconParent.get();
    if (!parent) return;
    const eng::TemplateRef& tmpl = TemplateLibrary::Get().GetBuffer(bufferIndex);
    eng::Object* made = parent->scene().Instantiate(tmpl.name, parent);
    made->SetActive(false);
    icon = made;
}

void StatusElement::Add(int level, bool stack) {
    if (level <= 0 || handler.IsImmune()) return;
    const int cap = BalanceConfig::maxStatusStacks;
    if (stack) {
        stacks = stacks + level < cap ? stacks + level : cap;
        if (timer <= 0) timer = kDuration;
    } else {
        // A weaker or equal application changes nothing, not even the timer.
        if (stacks >= level) return;
        stacks = level < cap ? level : cap;
        timer = kDuration;
    }
    SetIconVisible(true);
}

void StatusElement::Update() {
    if (timer <= 0) return;
    timer -= eng::Time::deltaTime;
    if (timer <= 0) {
        stacks = 0;
        OnExpire();
        SetIconVisible(false);
    }
}

void StatusElement::Reset() {
    stacks = 0;
    timer = 0;
    SetIconVisible(false);
}

void StatusElement::SetIconVisible(bool show) {
    BattleController* battle = BattleController::instance;
    Unit* unit = handler.unit.get();
    if (!battle || !unit || battle->btlUnit.get() != unit) return;
    // The HUD's status tip follows the icon, even when no anchor beside the hero is free.
    if (int tip = GetTipIndex(); tip >= 0) battle->SetBuffTip(tip, show);
    auto& anchors = handler.anchors;
    auto held = std::find_if(anchors.begin(), anchors.end(),
                             [this](const IconAnchor& a) { return a.occupant == this; });
    eng::Object* iconObject = icon.get();
    if (show) {
        if (held == anchors.end()) {
            for (std::size_t i = 0; i < anchors.size(); ++i) {
                if (anchors[i].occupant || !FitsAnchor(static_cast<int>(i))) continue;
                held = anchors.begin() + static_cast<std::ptrdiff_t>(i);
                break;
            }
            // No anchor left: the icon stays hidden.
            if (held == anchors.end()) return;
            held->occupant = this;
            if (iconObject && held->anchor)
                iconObject->transform().SetPosition(held->anchor->transform().position());
        }
        if (iconObject) iconObject->SetActive(true);
    } else if (held != anchors.end()) {
        held->occupant = nullptr;
        if (iconObject) iconObject->SetActive(false);
    }
}
