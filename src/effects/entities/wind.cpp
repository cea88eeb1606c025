#include "effects/entities/wind.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody.hpp"

JIANGHU_COMPONENT(Wind);

void Wind::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || object().IsDestroying() || !IsOtherSide(*unit)) return;
    SkillEntity::OnEntityEnter(unit);
    unit->BeginFloat(cushion);
}

void Wind::OnEntityExit(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit) return;
    // Only a unit this gust set floating ends a float here.
    auto it = std::find(targets.begin(), targets.end(), unit);
    if (it == targets.end()) return;
    targets.erase(it);
    unit->EndFloat();
}

void Wind::Update() {
    UpdateTrackedEffects();
    const float along = left ? -1.0f : 1.0f;
    for (eng::Handle<Unit>& h : GetTargets()) {
        Unit* unit = h.get();
        if (!unit) continue;
        eng::Rigidbody* body = unit->rb.get();
        if (!body) continue;
        eng::Vec2 v = body->velocity();
        const float vx = std::fabs(v.x);
        // A change of velocity each frame, not an acceleration.
        if (vx < kPushSpeed) body->SetVelocity({v.x + (kPushSpeed - vx) * along, v.y});
    }
}

void Wind::OnDestroy() {
    for (eng::Handle<Unit>& h : targets)
        if (Unit* unit = h.get()) unit->EndFloat();
    targets.clear();
    SkillEntity::OnDestroy();
}

void Wind::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("left", left);
}
