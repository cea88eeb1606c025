/*
 * Runs a timer that rolls `state` to 0 or 1 and lets `growth` rise while it is 1. Entries in
 * `units` hold the roll back, and death messages from the bus take them out again. The listener
 * added in Start has to come off in OnDestroy, since the delegate points at this object.
 */
#include "battle/world/grass.hpp"

#include <algorithm>

#include "core/unit.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"

JIANGHU_COMPONENT(Grass);

void Grass::Start() {
    handler_ = MessageDelegate::Of<&Grass::OnMessage>(this);
    MessageBus::GetInstance().AddListener(handler_);
}

void Grass::OnDestroy() {
    if (handler_) MessageBus::GetInstance().RemoveListener(handler_);
}

void Grass::Update() {
    Build::Update();
    const float dt = eng::Time::deltaTime;
    if (rollTimer > kRollInterval) {
        if (units.empty()) state = eng::Random::Range(0, 2);
        rollTimer = 0;
    } else {
        rollTimer += dt;
    }
    // Growth stops just past 1: from 0.99 a step of 0.02 gives 1.01, which fails the next test. A
    // later roll of 0 only pauses it.
    if (state > 0 && growth <= 1) growth += dt;
}

void Grass::OnMessage(MessageKind kind, const std::any& arg) {
    if (kind != MessageKind::EntityDead) return;
    // The pointer form of any_cast yields null unless the payload is exactly a BaseEntity*; a
    // Unit* would be ignored.
    const auto* entity = std::any_cast<BaseEntity*>(&arg);
    Unit* dead = entity ? dynamic_cast<Unit*>(*entity) : nullptr;
    if (!dead) return;
    auto it = std::find_if(units.begin(), units.end(),
                           [dead](const eng::Handle<Unit>& h) { return h.get() == dead; });
    if (it != units.end()) units.erase(it);
}

void Grass::Read(eng::FieldReader& f) {
    Build::Read(f);
    f.Field("onceCount", onceCount);
    f.Field("unitsTr", unitsTr);
}
