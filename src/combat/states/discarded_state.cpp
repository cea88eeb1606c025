/*
 * Carries a thrown unit from its fall to its rest on the ground. Start lays it on its side, notes
 * the height and pushes it down; Update watches for the landing; Land deals the damage once, shows
 * the lying pose and starts the delay that ends the state.
 */
#include "combat/states/discarded_state.hpp"

#include <cmath>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/attack_distance.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/core/numeric.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {
// Runs on the battle controller: a state cleared meanwhile is simply not found.
eng::Routine EndDiscardAfter(eng::Handle<FSM> machine, float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (FSM* m = machine.get()) m->EndState<DiscardedState>();
}
void SetSpriteRotation(Unit& u, float degrees) {
    if (eng::SpriteRenderer* picture = u.sprite.get())
        picture->transform().SetLocalRotation(degrees);
}
}  // namespace

DiscardedState::DiscardedState(Unit& owner, FSM& machine, Unit* firstThrower)
    : ControlledState(owner, machine), thrower(firstThrower) {}

void DiscardedState::Start() {
    // Cleared so that a repeated throw is handled as a new fall, measured from the height noted
    // below.
    landed = false;
    Unit* u = unit.get();
    if (!u) return;
    u->SetActionPose(5);
    SetSpriteRotation(*u, -90);
    startPosition = u->transform().position();
    if (eng::Rigidbody* body = u->rb.get()) body->AddImpulse({0, -10});
}

void DiscardedState::Update() {
    Unit* u = unit.get();
    if (!u || landed) return;
    // Still falling only at a speed of -1 or faster with no ground close below; a slower fall
    // counts as landed.
    if (VerticalSpeed(*u) <= -1 && !GroundBelow(*u, 1)) return;
    Land(*u);
}

void DiscardedState::Land(Unit& u) {
    if (u.isIgnoreTRN) u.SetIgnoreTerrain(false);
    landed = true;
    SetSpriteRotation(u, 0);
    const float drop = std::fabs(u.transform().position().y - startPosition.y);
    // A thrower gone by now throws as nobody: only the base factor stays.
    Unit* by = thrower.get();
    const int attack = by ? by->GetAttack() : 0;
    // The thrower adds 2% of its attack to a base of 5. With attack 220 the factor is 4 + 5 = 9,
    // so a drop of 30 deals 270.
    const int factor = eng::ToInt(static_cast<float>(attack) * 0.02f) + 5;
    const int amount = eng::ToInt(drop) * factor;
    eng::Handle<Unit> self(&u);
    u.DealDamage(by, amount, DamageFlags::WaiGong, AttackDistance::Continue, nullptr, nullptr);
    // The damage may remove the unit, and this state's owner with it, so nothing below may run
    // then.
    if (!self) return;
    u.SetActionPose(6);
    if (BattleController* battle = BattleController::instance)
        battle->StartRoutine(EndDiscardAfter(fsm, kLieTime));
    if (TemplateLibrary* library = TemplateLibrary::instance) {
        const eng::TemplateRef& dust = library->GetEffect(kLandingEffect);
        if (eng::Object* fx = u.SpawnEffect(dust, 20, {}, true, true, 0))
            fx->transform().SetLocalScale({3, 3, 3});
    }
}
