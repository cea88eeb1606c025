/*
 * Each named clip event is bound to a small handler that looks the state machine up through its
 * handle at that moment, so events arriving after the machine is gone are dropped.
 */
#include "combat/unit_anim_call_back.hpp"

#include "combat/states/fsm.hpp"

JIANGHU_COMPONENT(UnitAnimCallBack);

void UnitAnimCallBack::AttackCallBack() {
    if (FSM* m = mFSM.get()) m->OnAttackHit();
}

void UnitAnimCallBack::AttackEndCallBack() {
    if (FSM* m = mFSM.get()) m->OnAttackEndCallBack();
}

void UnitAnimCallBack::SpellStartCallBack() {
    if (FSM* m = mFSM.get()) m->OnSpellStart();
}

// The end of the spell clip stops the skill itself through StopSkill.
void UnitAnimCallBack::SpellEndCallBack() {
    if (FSM* m = mFSM.get()) m->StopSkill();
}

void UnitAnimCallBack::OnControlEndCallBack() {
    if (FSM* m = mFSM.get()) m->OnControlEndCallBack();
}

void UnitAnimCallBack::Awake() {
    // The clips name these frames; the names are part of the animation data.
    OnMessage("AttackCallBack", [this] { AttackCallBack(); });
    // The string must match the clip's event name exactly, whatever the method is called.
    OnMessage("AttackEndCallBack", [this] { AttackEndCallBack(); });
    OnMessage("SpellStartCallBack", [this] { SpellStartCallBack(); });
    OnMessage("SpellEndCallBack", [this] { SpellEndCallBack(); });
    OnMessage("OnControlEndCallBack", [this] { OnControlEndCallBack(); });
}

void UnitAnimCallBack::Read(eng::FieldReader& f) {
    f.Field("mFSM", mFSM);
}
