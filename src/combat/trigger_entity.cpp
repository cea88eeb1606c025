/*
 * Routes each contact by the object's name, which is read anew every time. Scenery is dropped
 * first, then the receivers for the matching range are told, and the parent entity is told last. A
 * receiver that is unset or gone is skipped without stopping the others.
 */
#include "combat/trigger_entity.hpp"

#include "combat/ai/human_ai.hpp"
#include "combat/states/fsm.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/base_entity.hpp"
#include "core/unit.hpp"
#include "engine/physics/collider.hpp"

JIANGHU_COMPONENT(TriggerEntity);

bool TriggerEntity::IsAttackRange() const {
    return name() == Unit::kAttackChild;
}

bool TriggerEntity::IsAlertRange() const {
    return name() == Unit::kAlertChild;
}

bool TriggerEntity::IsScenery(const eng::Collider& collider) {
    return collider.attachedRigidbody() == nullptr;
}

void TriggerEntity::Awake() {
    eng::Object* parent = object().parent();
    // Without a parent the receivers stay as the template set them.
    if (!parent) return;
    if (!fsm) fsm = parent->GetComponent<FSM>();
    if (!ai) ai = parent->GetComponent<HumanAI>();
    if (!entity) entity = parent->GetComponent<BaseEntity>();
}

// The attack range tells the state machine, then the weapon; the alert range tells the AI; the
// parent entity hears every contact.
void TriggerEntity::OnTriggerEnter(eng::Collider* other) {
    if (!other || IsScenery(*other)) return;
    // Null when the other object has no BaseEntity; the parent's hook is still called, with that
    // null.
    BaseEntity* touched = other->object().GetComponent<BaseEntity>();
    if (IsAttackRange()) {
        if (FSM* f = fsm.get()) f->OnUnitEnter(other);
        if (Weapon* w = wp.get()) w->OnRangeEnter(other);
    } else if (IsAlertRange()) {
        // The cast yields null for a null or non-unit entity, so the AI hears of units alone.
        if (HumanAI* a = ai.get())
            if (Unit* u = dynamic_cast<Unit*>(touched)) a->OnAlertEnter(u);
    }
    if (BaseEntity* e = entity.get()) e->OnEntityEnter(touched);
}

void TriggerEntity::OnTriggerExit(eng::Collider* other) {
    // The same filter as on entry, so a contact ignored coming in is also ignored going out.
    if (!other || IsScenery(*other)) return;
    BaseEntity* touched = other->object().GetComponent<BaseEntity>();
    if (IsAttackRange()) {
        if (FSM* f = fsm.get()) f->OnUnitExit(other);
        if (Weapon* w = wp.get()) w->OnRangeExit(other);
    } else if (HumanAI* a = ai.get()) {
        if (Unit* u = dynamic_cast<Unit*>(touched)) a->OnAlertExit(u);
    }
    if (BaseEntity* e = entity.get()) e->OnEntityExit(touched);
}

void TriggerEntity::Read(eng::FieldReader& f) {
    f.Field("fsm", fsm);
    f.Field("wp", wp);
    f.Field("ai", ai);
    f.Field("entity", entity);
}
