#include "effects/entities/laser.hpp"

#include <algorithm>
#include <cmath>

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/sprite_renderer.hpp"

JIANGHU_COMPONENT(Laser);

namespace {
float DegreesFromTo(eng::Vec3 from, eng::Vec3 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
}
}  // namespace

void Laser::SetPositionAndAim(eng::Vec3 targetPoint, eng::Vec3 from) {
    aimPoint = targetPoint;
    aimed = true;
    transform().SetRotation(DegreesFromTo(from, targetPoint));
}

void Laser::SetTargetAndFollow(eng::Vec3 targetPoint, eng::Object* follow) {
    aimPoint = targetPoint;
    aimed = true;
    followTarget = follow;
}

void Laser::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (unit && IsValidEnemy(*unit)) targets.push_back(unit);
}

void Laser::OnEntityExit(BaseEntity* other) {
    SkillEntity::OnEntityExit(other);
}

void Laser::Update() {
    // A followed object that is gone leaves the beam where it stands.
    if (eng::Object* f = followTarget.get()) {
        const eng::Vec3 at = f->transform().position();
        transform().SetRotation(DegreesFromTo(at, aimPoint));
        transform().SetPosition(at);
    }
    if (tickTimer >= kTickSeconds) Tick();
    tickTimer += RealDeltaTime();
    // An unaimed beam neither grows nor collapses; it keeps ticking on what its box holds.
    if (!aimed) return;
    Grow();
    if (!fading) return;
    fadeTimer += eng::Time::deltaTime;
    const float t = std::clamp(fadeTimer, 0.0f, 1.0f);
    eng::Vec3 s = transform().localScale();
    s.y *= 1 - t;
    // The height shrinks by a product that only meets 0 when t does: a beam too thin to draw
    // (and to give its box a shape) counts as collapsed.
    if (s.y <= kCollapsedHeight) {
        scene().Destroy(&object());
        return;
    }
    transform().SetLocalScale(s);
}

void Laser::Tick() {
    tickTimer = 0;
    tickCount += 1;
    const std::vector<eng::Handle<Unit>> hit = GetTargets();
    for (auto it = hit.rbegin(); it != hit.rend(); ++it)
        if (Unit* u = it->get()) DealDamage(*u, eng::ToInt(damage), DamageFlags::NeiGong,
                                            AttackDistance::Far);
    if (tickCount > static_cast<float>(timeLength)) fading = true;
}

void Laser::Grow() {
    spd += eng::Time::deltaTime;
    eng::SpriteRenderer* r = renderer.get();
    if (!r) return;
    eng::Vec2 size = r->size();
    size.x += eng::Time::deltaTime * spd;
    r->SetSize(size);
    if (eng::BoxCollider* box = collider2D.get()) {
        box->SetSize(size);
        box->SetOffset({size.x / 2, 0});
    }
}

void Laser::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("renderer", renderer);
    f.Field("collider2D", collider2D);
    f.Field("damage", damage);
    f.Field("spd", spd);
    f.Field("timeLength", timeLength);
    if (!std::isfinite(damage) || !std::isfinite(spd))
        f.Fail("damage", "and spd must be finite numbers");
}
