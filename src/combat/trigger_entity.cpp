#include "combat/trigger_entity.hpp"

#include "combat/ai/human_ai.hpp"
#include "combat/states/fsm.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/base_entity.hpp"
#include "core/unit.hpp"
#include "engine/collider.hpp"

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
    if (!parent) return;
    if (!fsm) fsm = parent->GetComponent<FSM>();
    if (!ai) ai = parent->GetComponent<HumanAI>();
    if (!entity) entity = parent->GetComponent<BaseEntity>();
}

// The attack range also tells the state machine and the weapon, and the alert range the AI,
// once those take contacts; the parent entity hears every contact.
void TriggerEntity::OnTriggerEnter(eng::Collider* other) {
    if (!other || IsScenery(*other)) return;
    if (BaseEntity* e = entity.get()) e->OnEntityEnter(other->object().GetComponent<BaseEntity>());
}

void TriggerEntity::OnTriggerExit(eng::Collider* other) {
    if (!other || IsScenery(*other)) return;
    if (BaseEntity* e = entity.get()) e->OnEntityExit(other->object().GetComponent<BaseEntity>());
}

void TriggerEntity::Read(eng::FieldReader& f) {
    f.Field("fsm", fsm);
    f.Field("wp", wp);
    f.Field("ai", ai);
    f.Field("entity", entity);
}
