/*
 * Puts a text or number on the label and gives it the colour, size and motion of its kind.
 * ShowText only stores the text and the kind; the next Update sees that the kind differs from the
 * one last played and calls PlayLook. ShowNumber formats its value and goes the same way.
 */
#include "battle/ui/combat_text_label.hpp"

#include "core/text_table.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/math.hpp"
#include "engine/animation/tween.hpp"
#include "engine/ui/ui_text.hpp"

JIANGHU_COMPONENT(CombatTextLabel);

namespace {

struct Look {
    eng::Color color;
    int fontSize;
    float rise;  // canvas units the text climbs over its life
};

// Hits on enemies read white and gold, hits on our side red, heals green.
Look LookOf(FloatingTextType type) {
    switch (type) {
        case FloatingTextType::Miss:
            return {{0.75f, 0.75f, 0.8f}, 24, 50};
        case FloatingTextType::Hit:
            return {{1, 1, 1}, 26, 60};
        case FloatingTextType::CriticalHit:
            return {{1, 0.82f, 0.2f}, 36, 80};
        case FloatingTextType::HitBk:
            return {{1, 0.35f, 0.3f}, 26, 60};
        case FloatingTextType::CriticalHitBk:
            return {{1, 0.2f, 0.15f}, 36, 80};
        case FloatingTextType::Heal:
            return {{0.35f, 1, 0.45f}, 28, 70};
        case FloatingTextType::Secret:
            return {{0.8f, 0.55f, 1}, 28, 60};
        case FloatingTextType::Skill:
            return {{0.45f, 0.8f, 1}, 30, 70};
        case FloatingTextType::Bleeding:
            return {{0.8f, 0.1f, 0.1f}, 24, 40};
        case FloatingTextType::LvUp:
            return {{1, 0.9f, 0.3f}, 34, 90};
        case FloatingTextType::Lost:
            return {{0.6f, 0.6f, 0.6f}, 24, 40};
        // A rise of 0 makes PlayLook skip the climb, so these two kinds pop in place.
        case FloatingTextType::Stay:
        case FloatingTextType::StayR:
            return {{1, 1, 1}, 26, 0};
        case FloatingTextType::Def:
            return {{0.55f, 0.8f, 1}, 26, 50};
        // Msg, Normal and UnsetInvalid have no case of their own and end up here.
        default:
            return {{1, 1, 1}, 24, 50};
    }
}

}  // namespace

void CombatTextLabel::Awake() {
    if (!combatText) combatText = GetComponent<eng::UiText>();
}

void CombatTextLabel::Read(eng::FieldReader& f) {
    f.Field("combatText", combatText);
}

std::string CombatTextLabel::FormatNumber(FloatingTextType type, int value) {
    // With a value of 35, Def gives the shield prefix followed by 35, while Heal gives just 35.
    std::string digits = std::to_string(value);
    switch (type) {
        case FloatingTextType::Def:
            return TextTable::GetText("combat_text_shield") + digits;
        case FloatingTextType::CriticalHitBk:
            return TextTable::GetText("combat_text_heavy") + digits;
        case FloatingTextType::CriticalHit:
            return TextTable::GetText("combat_text_crit") + digits;
        default:
            return digits;
    }
}

void CombatTextLabel::ShowNumber(FloatingTextType type, int value) {
    // Kept beside the text because the formatted string may carry a prefix.
    number_ = value;
    ShowText(type, FormatNumber(type, value));
}

void CombatTextLabel::ShowText(FloatingTextType type, const std::string& text) {
    combatTextShown = true;
    text_ = text;
    if (eng::UiText* label = combatText.get()) label->SetText(text);
    combatTextType = type;
    object().SetActive(true);
}

void CombatTextLabel::Update() {
    // A new text of the same kind changes the words but leaves the running motion alone, so a
    // reused anchor does not jump back to its start.
    if (played_ != combatTextType) PlayLook();
}

void CombatTextLabel::PlayLook() {
    // Recorded first, so that Update does not start the same look again on the next frame.
    played_ = combatTextType;
    Look look = LookOf(combatTextType);
    if (eng::UiText* label = combatText.get()) {
        label->SetColor(look.color);
        label->SetFontSize(look.fontSize);
    }
    // The label climbs from its anchor; the anchor's own life ends the text.
    eng::Object* self = &object();
    // Tweens left from an earlier kind would go on moving and scaling the label against the new
    // ones, so they end before position and scale are reset.
    eng::Tweens::KillAll(self);
    self->transform().SetLocalPosition({0, 0, 0});
    self->transform().SetLocalScale({1.3f, 1.3f, 1});
    eng::Tweens::Scale(self, 1.0f, 0.25f);
    // The climb takes 1.6 s of the anchor's 2 s life, so the text of a new anchor rests at the top
    // for about the last 0.4 s.
    if (look.rise > 0) eng::Tweens::MoveLocal(self, {0, look.rise, 0}, 1.6f);
}
