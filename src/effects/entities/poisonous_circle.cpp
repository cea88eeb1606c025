/*
 * Entry poisons an enemy, lists it and takes one use of a slow record kept on the unit itself,
 * which is how overlapping circles share a single cut. Exit releases that use, and the last
 * release returns the pace. Update runs a one-second countdown in game time, damages the listed
 * units each time it runs out, then closes the trigger and finally destroys the circle.
 */
#include "effects/entities/poisonous_circle.hpp"

#include <algorithm>

#include "combat/trigger_entity.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/core/numeric.hpp"
#include "engine/physics/circle_collider.hpp"

JIANGHU_COMPONENT(PoisonousCircle);

void PoisonousCircle::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || !IsEnemy(*unit)) return;
    if (unit->bufferHandle) unit->bufferHandle->ApplyPoisonEffect(duVal, false);
    SkillEntity::OnEntityEnter(unit);
    auto record = unit->AcquireEffect(slowKey, {float(spd)});
    // The use is taken before this test, so that the release at exit has its match even for a unit
    // without attributes.
    if (!unit->attributes) return;
    // values[0] holds the cut now in force. With 3 in force, a circle of spd 5 adds 3 back and
    // takes 5, while one of spd 2 changes nothing.
    if (record->useCount == 1) {
        record->values.assign(1, float(spd));
        unit->attributes->AddMoveSpeedBonus(-spd);
    } else if (record->values.empty() || record->values[0] < float(spd)) {
        // The stronger cut replaces the weaker one.
        if (!record->values.empty())
            unit->attributes->AddMoveSpeedBonus(eng::ToInt(record->values[0]));
        record->values.assign(1, float(spd));
        unit->attributes->AddMoveSpeedBonus(-spd);
    }
}

void PoisonousCircle::OnEntityExit(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit) return;
    // Units refused at entry took no use, so their exit must not release one.
    if (std::find(targets.begin(), targets.end(), unit) == targets.end()) return;
    SkillEntity::OnEntityExit(unit);
    auto record = unit->ReleaseEffect(slowKey);
    // While another use remains the cut stays as it is, even when the circle that set it is the
    // one being left.
    if (record && record->useCount <= 0 && unit->attributes && !record->values.empty())
        unit->attributes->AddMoveSpeedBonus(eng::ToInt(record->values[0]));
}

void PoisonousCircle::Start() {
    if (circleCollider) return;
    // Without a link in the template the range child's circle serves.
    for (eng::Object* child : object().children())
        if (child->GetComponent<TriggerEntity>())
            if (auto* c = child->GetComponent<eng::CircleCollider>()) {
                circleCollider = c;
                break;
            }
}

void PoisonousCircle::Update() {
    UpdateTrackedEffects();
    if (tickCount == kOpenTicks) {
        // Stepping from 6 to 7 without a burn makes this run once. The two later burns bring the
        // count to 8 and 9, and 9 passes kLastTick, so the circle ends after eight burns in all.
        tickCount = kOpenTicks + 1;
        if (eng::CircleCollider* c = circleCollider.get()) c->SetEnabled(false);
    }
    if (tickCount > kLastTick) {
        scene().Destroy(&object());
        return;
    }
    if (tickTimer > 0) {
        tickTimer -= GameDeltaTime();
        return;
    }
    tickTimer = 1;
    ++tickCount;
    auto& list = GetTargets();
    // A hit may take entries out of this same list, so the walk goes backwards by index and checks
    // the size again at each step.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;
        if (Unit* u = list[i].get())
            DealDamage(*u, damage, DamageFlags::NeiGong, AttackDistance::Continue);
    }
}

void PoisonousCircle::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("damage", damage);
    f.Field("spd", spd);
    f.Field("duVal", duVal);
    f.Field("circleCollider", circleCollider);
}
