/*
 * Flings a unit away from whoever hit it and ends the state once it has come to rest. Start
 * replaces its motion with one impulse and lets it pass through terrain; Update turns terrain back
 * on during the descent and adds up the slow time. Flying units also get a timed end, set from the
 * strength of the hit.
 */
#include "combat/states/fly_by_hit_state.hpp"

#include <cmath>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {
eng::Routine EndFlyerAfter(eng::Handle<Unit> unit, eng::Handle<FSM> machine, float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (Unit* u = unit.get()) u->SetIgnoreTerrain(false);
    if (FSM* m = machine.get()) m->EndState<FlyByHitState>();
}
}  // namespace

void FlyByHitState::Start(BaseEntity* src, float powerX, float powerY) {
    restTime = 0;
    stateId = StateId::FlyByHit;
    Unit* u = unit.get();
    if (!u) return;
    u->PlayAction(ActionType::HitFly);
    BattleController* battle = BattleController::instance;
    const bool battleUnit = battle && battle->btlUnit.get() == u;
    if (!battleUnit)
        if (eng::SpriteRenderer* picture = u->sprite.get()) {
            // Two clockwise turns in a second, then upright again.
            eng::Handle<eng::Object> spun(&picture->object());
            // Works through a handle, since the picture may be destroyed while the tween runs.
            eng::Tweens::Value(&picture->object(), 0, -360, 0.5f,
                               [spun](float z) {
                                   if (eng::Object* o = spun.get()) o->transform().SetRotation(z);
                               })
                .SetEase(eng::Ease::Linear)
                .SetLoops(2, eng::LoopType::Restart)
                .OnComplete([spun] {
                    if (eng::Object* o = spun.get()) o->transform().SetLocalRotation(0);
                });
        }
    eng::Rigidbody* body = u->rb.get();
    // Clears earlier motion, so the flight depends on this hit's impulse alone.
    if (body) body->SetVelocity({0, 0});
    u->SetIgnoreTerrain(true);
    const float unitX = u->transform().position().x;
    const float hitterX = src ? src->transform().position().x : unitX;
    // With no source, or one at the same x, the unit is flung left.
    const float side = hitterX < unitX ? 1.0f : -1.0f;
    if (body) body->AddImpulse({side * powerX, powerY});
    // Faces the way it is flung.
    u->SetFaceLeft(hitterX > unitX);
    if (u->isFly) {
        const float mass = body ? body->mass() : 1.0f;
        // A harder hit lasts longer and a heavier unit recovers sooner: powers 30 and 20 on mass 2
        // give 50 / 20 = 2.5 s.
        u->StartRoutine(EndFlyerAfter(u, fsm, (powerX + powerY) / (mass * 10)));
    }
}

void FlyByHitState::Update() {
    Unit* u = unit.get();
    FSM* m = fsm.get();
    if (!u || !m) return;
    const float vy = VerticalSpeed(*u);
    // Coming down through the air, it meets the first place under it: a slow fall would
    // otherwise pass our thin ground lines and leave the map.
    if (u->isIgnoreTRN && vy < 0 && GroundBelow(*u, 1)) u->SetIgnoreTerrain(false);
    // Slow time adds up over the whole flight and faster frames do not reset it, so the moment
    // near the top of the arc counts too.
    if (std::fabs(vy) < 1) restTime += eng::Time::deltaTime;
    if (restTime > kRestToEnd) {
        u->SetIgnoreTerrain(false);
        m->EndState<FlyByHitState>();
    }
}
