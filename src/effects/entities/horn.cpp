/*
 * Stretches a picture and its hit box along the local x axis, then squashes the whole entity flat
 * and destroys it. Update waits until SetPositionAndAim has been called; after that growTimer
 * decides the phase, and shrinking never turns back. Blows come from entries alone, with damage
 * read from the owner, so a horn without an owner hurts nobody.
 */
#include "effects/entities/horn.hpp"

#include <algorithm>
#include <cmath>

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/sprite_renderer.hpp"

JIANGHU_COMPONENT(Horn);

void Horn::SetPositionAndAim(eng::Vec3 targetPoint, eng::Vec3 from) {
    aimPoint = targetPoint;
    aimed = true;
    // The factor turns radians into degrees: aiming from (0, 0) at (1, 1) gives 45. Only the
    // rotation is set, not the position.
    transform().SetRotation(std::atan2(targetPoint.y - from.y, targetPoint.x - from.x) *
                            57.29578f);
}

void Horn::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || object().IsDestroying() || !IsOtherSide(*unit)) return;
    Unit* self = owner.get();
    if (!self || !self->attributes) return;
    DealDamage(*unit, self->attributes->GetAttack() * kAttackFactor, DamageFlags::WaiGong,
               AttackDistance::Far);
}

void Horn::OnEntityExit(BaseEntity* /*other*/) {}

void Horn::Update() {
    if (!aimed) return;
    const float dt = eng::Time::deltaTime;
    growTimer += dt;
    if (growTimer > kGrowSeconds) shrinking = true;
    if (!shrinking) {
        // Starting from 15, the speed reaches about 25 after one second, which adds roughly 20
        // units of length.
        growthSpeed += dt * kSpeedGain;
        eng::SpriteRenderer* r = renderer.get();
        if (!r) return;
        eng::Vec2 size = r->size();
        size.x += dt * growthSpeed;
        r->SetSize(size);
        if (eng::BoxCollider* box = collider2D.get()) {
            box->SetSize(size);
            // Half the length as offset keeps the near edge at the origin: a length of 6 covers 0
            // to 6.
            box->SetOffset({size.x / 2, 0});
        }
        return;
    }
    fadeTimer += dt;
    const float t = std::clamp(fadeTimer, 0.0f, 1.0f);
    eng::Vec3 s = transform().localScale();
    // The factor applies to the height already reduced, so the collapse speeds up and ends at the
    // latest when t is 1.
    s.y *= 1 - t;
    if (s.y <= kCollapsedHeight) {
        scene().Destroy(&object());
        return;
    }
    transform().SetLocalScale(s);
}

void Horn::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("renderer", renderer);
    f.Field("collider2D", collider2D);
    f.Field("growthSpeed", growthSpeed);
    if (!std::isfinite(growthSpeed)) f.Fail("growthSpeed", "must be a finite number");
}
