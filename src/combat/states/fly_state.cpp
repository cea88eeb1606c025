#include "combat/states/fly_state.hpp"

#include "battle/battle_controller.hpp"
#include "battle/world/map_place.hpp"
#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "skills/active_skill.hpp"

FlyState::FlyState(Unit& owner, FSM& machine) : UnitState(owner, machine), mover(&owner) {}

void FlyState::Jump(MapPlace* place, bool isPct) {
    Unit* u = unit.get();
    stateId = StateId::Jump;
    if (!u) return;
    const eng::Vec3 at = u->transform().position();
    // No place to land on: the arc ends where it began, so the state still ends.
    eng::Vec2 land = at.xy();
    if (place)
        land = isPct ? place->GetRandomPointNear(at.x, at.y) : place->GetEndPointNear(at.x, at.y);
    u->SetFaceLeft(land.x < at.x);
    u->PlayAction(ActionType::Fly);
    u->PlayJumpEffect();
    eng::Handle<FSM> machine = fsm;
    FlyState* self = this;
    mover.Start({land.x, land.y, 0}, kArcHeight, 1, kArcTime, [machine, self](int status) {
        // The state lives as long as its machine.
        if (machine) self->OnJumpProgress(status);
    });
}

void FlyState::OnJumpProgress(int status) {
    Unit* u = unit.get();
    FSM* m = fsm.get();
    if (!u || !m) return;
    if (status == 1) {
        u->PlayAction(ActionType::Fly);
    } else if (status == 2) {
        u->PlayAction(ActionType::Down);
    } else if (status == 0) {
        m->EndState<FlyState>();
        // A skill pressed in the air goes off on landing.
        BattleController* battle = BattleController::instance;
        if (!battle || battle->btlUnit.get() != u) return;
        std::shared_ptr<ActiveSkill> skill = battle->openSkill.lock();
        if (skill && m->TryCastSkill(skill, nullptr)) skill->StartButtonCooldown();
    }
}

void FlyState::Exit() {
    mover.Stop();
}
