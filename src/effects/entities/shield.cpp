/*
 * A launched shield flies out until travelLeft is spent, hovers in a routine, then homes in on its
 * owner's current position; the moving, hoverStarted and returning flags tell Update which phase
 * it is in. Until StartMove is called, Update only watches that the owner still exists. Arrival
 * and destruction both lead to RestoreOwner, which lets just the first call through.
 */
#include "effects/entities/shield.hpp"

#include <cmath>

#include "combat/states/attack_state.hpp"
#include "combat/states/fsm.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/unit.hpp"

JIANGHU_COMPONENT(Shield);

namespace {

float DistanceXY(eng::Vec3 a, eng::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void Shield::StartMove(float distance, float seconds) {
    moving = true;
    travelLeft = distance;
    hoverTime = seconds;
    Unit* self = owner.get();
    // The speed carries the direction, so a faceX of -1 gives -20, while travelLeft is a plain
    // length; that is why Update subtracts the absolute speed.
    speed = static_cast<float>(self ? self->faceX : faceX) * kSpeed;
}

void Shield::Start() {
    // The scale at the start becomes the floor for the shrinking on the way back.
    minScale = transform().localScale();
}

void Shield::Update() {
    UpdateTrackedEffects();
    Unit* self = owner.get();
    if (!self || self->isDestroy || self->object().IsDestroying()) {
        // With its owner gone the shield has nobody to come back to.
        scene().Destroy(&object());
        return;
    }
    const float dt = GameDeltaTime();
    if (returning) {
        const eng::Vec3 at = transform().position();
        const eng::Vec3 to = self->transform().position();
        const float d = DistanceXY(at, to);
        if (d > 0) {
            // Capping the step at the remaining distance keeps a long frame from carrying the
            // shield past its owner; the test above avoids dividing by zero.
            const float step = std::fmin(kSpeed * dt, d);
            transform().Translate({(to.x - at.x) / d * step, (to.y - at.y) / d * step, 0});
        }
        const float left = DistanceXY(transform().position(), to);
        eng::Vec3 s = returnScale;
        // The scale follows the share of the way still left: 10 left of 40 gives a quarter of
        // returnScale, unless that falls below minScale.
        const float f = returnDistance > 0 ? left / returnDistance : 0;
        s = {s.x * f, s.y * f, s.z * f};
        if (s.x < minScale.x) s = minScale;
        transform().SetLocalScale(s);
        if (left < kArrival) {
            scene().Destroy(&object());
            RestoreOwner(true);
        }
        return;
    }
    if (!moving) return;
    if (travelLeft > 0) {
        travelLeft -= std::fabs(speed) * dt;
        transform().Translate({speed * dt, 0, 0});
        return;
    }
    // Update comes here every frame of the hover, and the flag keeps it to one routine.
    if (!hoverStarted) {
        hoverStarted = true;
        StartRoutine(Hover(this, hoverTime));
    }
}

// Static and given a handle, because the shield may be destroyed during the wait.
eng::Routine Shield::Hover(eng::Handle<Shield> self, float seconds) {
    co_await eng::WaitSeconds(seconds);
    Shield* s = self.get();
    if (!s) co_return;
    Unit* o = s->owner.get();
    s->returning = true;
    s->returnDistance = o ? DistanceXY(s->transform().position(), o->transform().position()) : 0;
    s->returnScale = s->transform().localScale();
}

void Shield::RestoreOwner(bool arrived) {
    // moving is never cleared after the launch, so here it means that the shield was launched at
    // all.
    if (restored_ || !moving) return;
    restored_ = true;
    Unit* self = owner.get();
    if (!self) return;
    if (Weapon* w = self->currentWeapon.get()) w->SetVisible(true);
    FSM* machine = self->GetFSM();
    if (machine) {
        machine->canMoveAtk = ownerCanMoveAtk;
        machine->canChangeWP = true;
    }
    self->qhAtkSkillType = SkillKind::None;
    // addVal must still be the amount granted at the launch, or the owner's attack ends up off by
    // the difference.
    self->AddAttackBonus(-addVal);
    // Only a real arrival breaks off the attack; a shield removed early leaves the owner's current
    // state alone.
    if (arrived && machine && machine->HasActiveState<AttackState>()) {
        machine->EndState<AttackState>();
        self->PlayAction(ActionType::Idle, true);
    }
}

void Shield::OnDestroy() {
    RestoreOwner(false);
    SkillEntity::OnDestroy();
}
