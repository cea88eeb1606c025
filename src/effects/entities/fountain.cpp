/*
 * Slows enemies while they stand inside and strikes those that come in early. The target list and
 * the slow ledger must stay in step: an entry adds to both, an exit takes from both, and OnDestroy
 * gives back the slows still held.
 */
#include "effects/entities/fountain.hpp"

#include <algorithm>

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/core/numeric.hpp"
#include "engine/physics/rigidbody.hpp"

JIANGHU_COMPONENT(Fountain);

void Fountain::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || !IsEnemy(*unit)) return;
    // A repeated entry would otherwise slow and strike the same unit twice.
    if (std::find(targets.begin(), targets.end(), unit) != targets.end()) return;
    SkillEntity::OnEntityEnter(unit);
    // A unit with move speed 100 is slowed by 40.
    if (unit->attributes)
        slows.Apply(*unit, eng::ToInt(float(unit->attributes->GetMoveSpeed()) * kSlowShare));
    // Late entries stay listed and slowed but are neither lifted nor hurt.
    if (life <= kStrikeUntil) return;
    if (!unit->isFly)
        if (eng::Rigidbody* body = unit->rb.get()) body->AddImpulse({0, kLift});
    DealDamage(*unit, damage, DamageFlags::NeiGong, AttackDistance::Continue);
}

void Fountain::OnEntityExit(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit) return;
    if (std::find(targets.begin(), targets.end(), unit) == targets.end()) return;
    SkillEntity::OnEntityExit(unit);
    slows.GiveBack(*unit);
}

void Fountain::Update() {
    UpdateTrackedEffects();
    life -= GameDeltaTime();
    if (life < 0) scene().Destroy(&object());
}

void Fountain::OnDestroy() {
    slows.GiveBackAll();
}

void Fountain::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("damage", damage);
}
