#include "combat/weapons/weapon_csb.hpp"

#include <algorithm>

#include "combat/states/fsm.hpp"
#include "core/game_util.hpp"
#include "core/unit.hpp"
#include "engine/physics/collider.hpp"

JIANGHU_COMPONENT(WeaponCSB);

void WeaponCSB::OnRangeEnter(eng::Collider* collider) {
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    Unit* owner = mUnit.get();
    if (!u || !owner || !GameUtil::IsValidEnemyTarget(*owner, u)) return;
    std::erase_if(unitsNear, [](const eng::Handle<Unit>& h) { return !h; });
    if (std::find(unitsNear.begin(), unitsNear.end(), u) == unitsNear.end()) unitsNear.push_back(u);
}

void WeaponCSB::OnRangeExit(eng::Collider* collider) {
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    Unit* owner = mUnit.get();
    if (!u || (owner && u->GetPlayer() == owner->GetPlayer())) return;
    std::erase_if(unitsNear, [u](const eng::Handle<Unit>& h) { return !h || h == u; });
}

void WeaponCSB::On() {
    if (eng::Object* o = skillEnity.get()) o->SetActive(true);
}

void WeaponCSB::Off() {
    if (eng::Object* o = skillEnity.get()) o->SetActive(false);
}

// The zone stands only while the owner could act: a stunned, frozen, flung or casting owner
// has none, and it is back the first frame the owner is free again.
void WeaponCSB::Update() {
    Unit* owner = mUnit.get();
    FSM* machine = owner ? owner->GetFSM() : nullptr;
    if (!owner || owner->isIgnore || (machine && !machine->CanAct()) || owner->IsDead())
        Off();
    else
        On();
}

void WeaponCSB::Read(eng::FieldReader& f) {
    Weapon::Read(f);
    f.Field("skillEnity", skillEnity);
    f.Field("allTr", allTr);
}
