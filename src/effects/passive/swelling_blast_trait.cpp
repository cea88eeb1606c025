/*
 * Tick drives a cycle of rest, swelling and armed time through elapsed, tint and armed.
 * OnEnemiesInRange reads armed and, when it is set, starts the blast, hits the listed units and
 * takes the owner out of battle. RemoveAfter finishes the blast after a delay.
 */
#include "effects/passive/swelling_blast_trait.hpp"

#include "combat/states/fsm.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/passive/blast_on_death_trait.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"

void SwellingBlastTrait::Tick() {
    Unit* self = owner.get();
    if (!self) return;
    const float dt = eng::Time::deltaTime;
    elapsed += dt;
    if (elapsed <= kRest) return;
    eng::Transform& t = self->transform();
    // Fading at 0.5 per second from 1, green drops below 0.7 after about 0.6 seconds, which arms
    // the bomb and stops the swelling at roughly 1.6 times its size.
    tint.g -= kFade * dt;
    if (tint.g < kArmedBelowGreen)
        armed = true;
    else
        // The unit object itself swells; facing and growth live on its children and stay.
        t.SetLocalScale(t.localScale() + eng::Vec3{dt, dt, dt});
    if (tint.g < 0) tint.g = 0;
    tint.b -= kFade * dt;
    // Blue fades at the same rate but is not clamped, so passing below 0 after about 2 seconds
    // marks the end of the cycle.
    if (tint.b < 0) {
        t.SetLocalScale({1, 1, 1});
        armed = false;
        elapsed = 0;
        tint = eng::Color::White();
    }
    eng::SpriteRenderer* picture = self->skin ? self->skin.get() : self->sprite.get();
    if (picture) picture->SetMaterialColor(eng::SpriteRenderer::kTint, tint);
}

void SwellingBlastTrait::OnEnemiesInRange(const std::vector<eng::Handle<Unit>>& units) {
    Unit* self = owner.get();
    if (!armed || !self || self->isIgnore || !self->object().activeInHierarchy()) return;
    // Throwing or damaging a victim may destroy it or the owner, so both are checked again through
    // handles between steps.
    eng::Handle<Unit> keep(self);
    BlastOnDeathTrait::StartBlast(*self, kBlastEffect, kRemoveAfter,
                                  &SwellingBlastTrait::RemoveAfter);
    const int damage = BlastOnDeathTrait::BlastDamage(*self);
    for (std::size_t i = units.size(); i-- > 0;) {
        eng::Handle<Unit> victim = units[i];
        if (!victim || !keep) continue;
        if (FSM* f = victim->GetFSM()) f->EnterFlyByHitState(keep.get(), kThrowX, kThrowY);
        if (Unit* v = victim.get())
            v->DealDamage(keep.get(), damage, DamageFlags::NeiGong, AttackDistance::Continue, this,
                          keep.get());
    }
    if (Unit* u = keep.get()) BlastOnDeathTrait::LeaveBattle(*u);
}

eng::Routine SwellingBlastTrait::RemoveAfter(eng::Handle<Unit> owner,
                                             eng::Handle<eng::Object> effect, float seconds) {
    co_await eng::WaitSeconds(seconds);
    BlastOnDeathTrait::FinishBlast(owner, effect);
}
