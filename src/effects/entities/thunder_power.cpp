/*
 * An enemy's first entry lists it, slows it through the slows ledger, strikes it and may add the
 * thunder status; its exit repays the slow. Update counts the life down in game time, so at double
 * battle speed the field stands for one real second.
 */
#include "effects/entities/thunder_power.hpp"

#include <algorithm>

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"

JIANGHU_COMPONENT(ThunderPower);

void ThunderPower::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || !IsEnemy(*unit)) return;
    // A unit already listed is neither struck nor slowed again until it has left.
    if (std::find(targets.begin(), targets.end(), unit) != targets.end()) return;
    SkillEntity::OnEntityEnter(unit);
    // The share is of the pace at this moment, other slows included: 50 gives a cut of 20. The
    // ledger keeps that number, so later pace changes don't alter what is returned.
    if (unit->attributes)
        slows.Apply(*unit, eng::ToInt(float(unit->attributes->GetMoveSpeed()) * kSlowShare));
    // The status below is skipped if the hit destroyed the unit.
    eng::Handle<Unit> hit = unit;
    DealDamage(*unit, damage, DamageFlags::NeiGong, AttackDistance::Continue);
    // Four draws in ten bring the thunder.
    if (eng::Random::Range(0, 10) > 5)
        if (Unit* u = hit.get(); u && u->bufferHandle)
            u->bufferHandle->ApplyThunderEffect(ruoVal, false);
}

void ThunderPower::OnEntityExit(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit) return;
    if (std::find(targets.begin(), targets.end(), unit) == targets.end()) return;
    SkillEntity::OnEntityExit(unit);
    slows.GiveBack(*unit);
}

void ThunderPower::Update() {
    UpdateTrackedEffects();
    life -= GameDeltaTime();
    if (life < 0) scene().Destroy(&object());
}

void ThunderPower::OnDestroy() {
    // The trigger reports the exits first; this only catches what it could not.
    slows.GiveBackAll();
}

void ThunderPower::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("damage", damage);
    f.Field("ruoVal", ruoVal);
}
