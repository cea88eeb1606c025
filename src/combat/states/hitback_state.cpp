#include "combat/states/hitback_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "engine/physics/rigidbody.hpp"

namespace {
// A routine that fires after its state was cleared and entered again ends the newer one.
eng::Routine EndHitbackAfter(eng::Handle<FSM> machine, float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (FSM* m = machine.get()) m->EndState<HitbackState>();
}
}  // namespace

void HitbackState::Start(BaseEntity* src, float powerX, float powerY) {
    stateId = StateId::HitBack;
    Unit* u = unit.get();
    if (!u) return;
    eng::Rigidbody* body = u->rb.get();
    // Away from the hitter: right when it stands to the left, else (also level) left.
    const float hitterX = src ? src->transform().position().x : u->transform().position().x;
    const float side = hitterX < u->transform().position().x ? 1.0f : -1.0f;
    float mass = 1;
    if (body) {
        body->SetVelocity({0, 0});
        body->AddImpulse({side * powerX, powerY});
        mass = body->mass();
    }
    u->StartRoutine(EndHitbackAfter(fsm, (powerX + powerY) / (mass * 30)));
}
