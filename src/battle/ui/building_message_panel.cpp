/*
 * Listens on the message bus for what the hero stands beside and picks one of three text lines.
 * Awake registers the handler and OnDestroy takes the same one off again. Each BesideEntity
 * message decides the line and the remembered building afresh.
 */
#include "battle/ui/building_message_panel.hpp"

#include "battle/world/build.hpp"
#include "core/player.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "engine/ui/ui_text.hpp"

JIANGHU_COMPONENT(BuildingMessagePanel);

namespace {
// Whatever entity the message carries, however the sender typed it.
BaseEntity* EntityOf(const std::any& arg) {
    // any_cast matches the exact stored type and does not convert to a base class, so a Build* or
    // Unit* needs its own attempt.
    if (auto* e = std::any_cast<BaseEntity*>(&arg)) return *e;
    if (auto* b = std::any_cast<Build*>(&arg)) return *b;
    if (auto* u = std::any_cast<Unit*>(&arg)) return *u;
    return nullptr;
}
}  // namespace

void BuildingMessagePanel::Awake() {
    if (eng::Object* canvas = scene().Find(kCanvasName)) {
        canvasObject = canvas;
        panelObject = canvas->FindChild(kPanelName);
    }
    if (!label.get()) label = GetComponent<eng::UiText>();
    handler_ = MessageDelegate::Of<&BuildingMessagePanel::OnMessage>(this);
    MessageBus::GetInstance().AddListener(handler_);
}

void BuildingMessagePanel::OnDestroy() {
    if (handler_) MessageBus::GetInstance().RemoveListener(handler_);
}

void BuildingMessagePanel::ShowLine(const char* key) {
    if (eng::UiText* text = label.get()) TextTable::SetTextFromTable(*text, key);
}

void BuildingMessagePanel::OnMessage(MessageKind kind, const std::any& arg) {
    if (kind != MessageKind::BesideEntity) return;
    // Cleared first, so that it stays set only on the own-side path.
    building = nullptr;
    // A missing entity, one that is not a building and a building without a player all end in the
    // neutral line.
    auto* build = dynamic_cast<Build*>(EntityOf(arg));
    Player* side = build ? build->GetPlayer() : nullptr;
    if (!side) {
        ShowLine(kNeutralKey);
    } else if (side->playerId != 0) {
        ShowLine(kOtherKey);
    } else {
        building = build;
        ShowLine(kOwnKey);
    }
}

void BuildingMessagePanel::Read(eng::FieldReader& f) {
    f.Field("label", label);
}
