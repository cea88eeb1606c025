/*
 * Burns the listed enemies on a real-time tick and shrinks the owner's ngPct once, in Start.
 */
#include "effects/entities/flame_hood.hpp"

#include "core/damage_flags.hpp"
#include "core/unit.hpp"

JIANGHU_COMPONENT(FlameHood);

// The factor is multiplied, so hoods compound: with pct 0.2, two of them leave 0.64 of it.
void FlameHood::Start() {
    // Kept after the mantle ends: each hood hardens its owner a little more.
    if (Unit* u = owner.get()) u->ngPct *= 1 - pct;
}

void FlameHood::Update() {
    UpdateTrackedEffects();
    if (tickTimer > 0) {
        tickTimer -= RealDeltaTime();
        return;
    }
    tickTimer = kTickInterval;
    auto& list = GetTargets();
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;
        Unit* u = list[i].get();
        // Sides are checked at each burn, since listing here does not filter them.
        if (u && IsValidEnemy(*u))
            DealDamage(*u, damage, DamageFlags::NeiGong, AttackDistance::Continue);
    }
}

void FlameHood::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("damage", damage);
    f.Field("pct", pct);
}
