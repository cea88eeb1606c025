/*
 * Entry strikes a valid enemy and notes its pace cut in the slows ledger, exit hands that cut
 * back, and Update counts the life down in real time. The targets list doubles as the record of
 * who is inside, so both handlers look there before acting.
 */
#include "effects/entities/lighting_storm.hpp"

#include <algorithm>

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/core/numeric.hpp"

JIANGHU_COMPONENT(LightingStorm);

void LightingStorm::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || life <= kClosedBefore || !IsValidEnemy(*unit)) return;
    if (std::find(targets.begin(), targets.end(), unit) != targets.end()) return;
    SkillEntity::OnEntityEnter(unit);
    // If the hit destroys the unit, the handle yields null and the slow is skipped.
    eng::Handle<Unit> hit = unit;
    DealDamage(*unit, damage, DamageFlags::NeiGong, AttackDistance::Continue);
    // The share is of the base pace, so slows already on the unit don't alter it: base 200 gives a
    // cut of 140.
    if (Unit* u = hit.get(); u && u->attributes)
        slows.Apply(*u, eng::ToInt(float(u->attributes->moveSpdBase) * kSlowShare));
}

void LightingStorm::OnEntityExit(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit) return;
    if (std::find(targets.begin(), targets.end(), unit) == targets.end()) return;
    SkillEntity::OnEntityExit(unit);
    slows.GiveBack(*unit);
}

void LightingStorm::Update() {
    UpdateTrackedEffects();
    life -= RealDeltaTime();
    if (life < 0) scene().Destroy(&object());
}

void LightingStorm::OnDestroy() {
    slows.GiveBackAll();
}

void LightingStorm::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("damage", damage);
}
