/*
 * Moves the unit sideways at its move speed every frame, dropping a dust puff at intervals, with
 * the shadow switched on at start and off at exit.
 */
#include "combat/states/sd_walk_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "engine/core/time.hpp"

void SDWalkState::Start(bool walkLeft) {
    Unit* u = unit.get();
    if (!u) return;
    left = walkLeft;
    u->SetFaceLeft(left);
    // A swing in progress finishes; the walk picture comes after it.
    if (u->currentAction != ActionType::Attack) u->PlayAction(ActionType::Walk);
    stateId = StateId::Walk;
    u->SetShadowVisible(true);
}

void SDWalkState::Update() {
    Unit* u = unit.get();
    if (!u) return;
    // Start leaves the timer alone, so time counted in an earlier walk carries over into this one.
    if (stepTimer > 0.3f) {
        stepTimer = 0;
        u->PlayWalkEffect();
    }
    stepTimer += eng::Time::deltaTime;
    const float speed = u->attributes ? static_cast<float>(u->attributes->GetMoveSpeed()) : 0.0f;
    // A move speed of 50 gives 5 units per second.
    const float step = speed / 10 * eng::Time::deltaTime;
    u->transform().Translate({left ? -step : step, 0, 0});
}

void SDWalkState::Exit() {
    if (Unit* u = unit.get()) u->SetShadowVisible(false);
}
