/*
 * Hands an entity to a vortex driver and relays its report. Start shields the entity, turns its
 * physics off and points the driver at the centre; Update steps the driver until OnPulled ends the
 * state and tells the caller.
 */
#include "combat/states/vortex_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void VortexState::Start(BaseEntity* src, eng::Object* centre, int force, VortexCallBack callBack) {
    stateId = StateId::Vortex;
    src_ = src;
    callBack_ = std::move(callBack);
    if (src) {
        src->invincibleTime = kPulledInvincibility;
        if (auto* pulledUnit = dynamic_cast<Unit*>(src))
            if (FSM* m = pulledUnit->GetFSM()) m->SetIgnore(true);
        src->SetPhysicsEnabled(false);
    }
    // The driver is built once and retargeted on later pulls; its callback reads the caller's
    // function from this state, so it needs no renewal.
    if (!driver)
        driver = std::make_unique<VortexDriver>(src, [this](bool getToPos) { OnPulled(getToPos); });
    else
        driver->pulled = src ? &src->object() : nullptr;
    driver->Start(centre, force);
}

void VortexState::Update() {
    if (driver) driver->Step();
}

void VortexState::OnPulled(bool getToPos) {
    if (FSM* m = fsm.get()) m->EndState<VortexState>();
    // The caller may destroy the entity; keep what it needs first.
    eng::Handle<BaseEntity> entity = src_;
    if (VortexCallBack done = callBack_) done(getToPos);
    if (BaseEntity* e = entity.get()) e->invincibleTime = 0;
}
