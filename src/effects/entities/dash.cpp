/*
 * Drives its owner through a timed dash and gives it back afterwards. Update runs totalTime down,
 * starts the rush when the owner is close to tagBtu, and moves the owner itself while rushTime
 * lasts; entries strike and knock back on their own. SetOwnerAi is the one place that switches the
 * AI, and Restore is reached both from the timeout and from OnDestroy.
 */
#include "effects/entities/dash.hpp"

#include <cmath>

#include "combat/ai/human_ai.hpp"
#include "combat/states/fsm.hpp"
#include "core/action_type.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"

JIANGHU_COMPONENT(Dash);

void Dash::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || object().IsDestroying() || !IsEnemy(*unit)) return;
    SkillEntity::OnEntityEnter(unit);
    // Held as a handle so that a unit removed by the damage reads as null before the knock-back.
    eng::Handle<Unit> struck = unit;
    DealDamage(*unit, damage, DamageFlags::WaiGong, AttackDistance::Short);
    Unit* u = struck.get();
    Unit* self = owner.get();
    if (u && self)
        if (FSM* m = u->GetFSM()) m->EnterFlyByHitState(self, kKnockX, kKnockY);
}

void Dash::SetOwnerAi(bool on) {
    Unit* self = owner.get();
    HumanAI* ai = self ? self->GetComponent<HumanAI>() : nullptr;
    if (!ai) return;
    if (!on) {
        // An AI that was already off is left alone and not remembered, so the dash does not later
        // switch on what it did not switch off.
        if (!aiOff_ && ai->enabled()) {
            ai->SetEnabled(false);
            aiOff_ = true;
        }
    } else if (aiOff_) {
        ai->SetEnabled(true);
        aiOff_ = false;
    }
}

void Dash::Update() {
    UpdateTrackedEffects();
    Unit* self = owner.get();
    if (restored_) return;
    if (!self || self->object().IsDestroying()) {
        scene().Destroy(&object());
        return;
    }
    const float dt = GameDeltaTime();
    totalTime -= dt;
    if (Unit* t = tagBtu.get()) {
        const eng::Vec3 a = self->transform().position();
        const eng::Vec3 b = t->transform().position();
        if (std::fabs(b.x - a.x) < kNearX && std::fabs(b.y - a.y) < kNearY &&
            t->FindPlaceBelow() == self->FindPlaceBelow()) {
            // Renewed on each frame spent close to the target, so the one second counts from the
            // last such frame.
            rushTime = kRushTime;
            SetOwnerAi(false);
        }
    }
    if (rushTime > 0) {
        rushTime -= dt;
        const float speed = self->attributes ? static_cast<float>(self->attributes->GetMoveSpeed()) : 0;
        eng::Vec3 p = self->transform().position();
        // Move speed 250 with faceX 1 carries the owner 25 units a second to the right.
        p.x += static_cast<float>(self->faceX) * speed / 10 * dt;
        self->transform().SetPosition(p);
    } else {
        SetOwnerAi(true);
    }
    if (totalTime < 0) {
        Restore();
        scene().Destroy(&object());
    }
}

void Dash::Restore() {
    if (restored_) return;
    restored_ = true;
    SetOwnerAi(true);
    Unit* self = owner.get();
    if (!self) return;
    if (FSM* m = self->GetFSM()) m->canCheckAtk = true;
    // Balances only if the same bonus was added to the owner when the dash was set up; running
    // this twice would leave the owner too slow, hence the flag above.
    if (self->attributes) self->attributes->AddMoveSpeedBonus(-kSpeedBonus);
    self->ClearAction();
    self->PlayAction(ActionType::Walk, false);
}

void Dash::OnDestroy() {
    Restore();
    SkillEntity::OnDestroy();
}

void Dash::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("damage", damage);
    f.Field("totalTime", totalTime);
}
