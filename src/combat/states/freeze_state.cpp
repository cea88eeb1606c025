/*
 * Holds a unit in the air by cutting gravity and terrain contact on Start; Exit undoes both,
 * setting the gravity scale to 1 whatever it was before.
 */
#include "combat/states/freeze_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "engine/physics/rigidbody.hpp"

void FreezeState::Start() {
    stateId = StateId::Stop;
    Unit* u = unit.get();
    if (!u) return;
    // It keeps whatever speed it had, without gravity.
    if (eng::Rigidbody* body = u->rb.get()) body->SetGravityScale(0);
    u->SetIgnoreTerrain(true);
}

void FreezeState::Exit() {
    Unit* u = unit.get();
    if (!u) return;
    if (eng::Rigidbody* body = u->rb.get()) body->SetGravityScale(1);
    u->SetIgnoreTerrain(false);
}
