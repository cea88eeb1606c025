/*
 * Entering enemies are listed and acquire a shared slow record; leaving, disabling or destroying
 * the zone releases it. The record remembers what was really taken from each bonus, so the last
 * release restores that amount even if speeds changed meanwhile. Separately, a timer strikes
 * everyone listed. The list must hold each unit once, because every entry stands for one
 * acquisition that needs one release.
 */
#include "combat/weapons/csb_trigger.hpp"

#include <algorithm>

#include "combat/weapons/weapon_csb.hpp"
#include "core/attack_distance.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"

JIANGHU_COMPONENT(CSBTrigger);

namespace {
// The slow record: the amounts the slow is reckoned from (what the zone's rule compares), then
// what was actually taken off the two bonuses (attack speed stops at its floor).
enum Slot { kMoveWanted, kAttackWanted, kMoveTaken, kAttackTaken, kSlots };

// Takes `amount` off the attack-speed bonus with its floor; returns what it really took.
int TakeAttackSpeed(UnitAttributes& a, int amount) {
    // The call returns the bonus after the change, so the difference is what was really taken:
    // from 10, asking 30 with the bonus stopping at -5 gives 15.
    const int before = a.spdBonus;
    return before - a.AddAttackSpeedBonus(-amount);
}
}  // namespace

void CSBTrigger::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    Unit* u = other->object().GetComponent<Unit>();
    WeaponCSB* w = wp.get();
    Unit* owner = w ? w->mUnit.get() : nullptr;
    if (!u || !owner || !GameUtil::IsValidEnemyTarget(*owner, u) || !u->attributes) return;
    std::erase_if(unitsInside, [](const eng::Handle<Unit>& h) { return !h; });
    // A second contact from a listed unit must not acquire the record again, since its exit
    // releases just once.
    if (std::find(unitsInside.begin(), unitsInside.end(), u) != unitsInside.end()) return;
    unitsInside.push_back(u);
    UnitAttributes& a = *u->attributes;
    const float m = kSlowShare * static_cast<float>(a.GetMoveSpeed());
    const float s = kSlowShare * static_cast<float>(a.GetAttackSpeed());
    auto record = u->AcquireEffect(effectKey, {m, s});
    std::vector<float>& v = record->values;
    // A record fresh from the call above holds the two wanted amounts; the taken slots are added
    // as 0.
    v.resize(kSlots, 0.0f);
    // First holder: a move speed of 100 takes 30 off the bonus and records 30 as taken.
    if (record->useCount == 1) {
        const int move = eng::ToInt(m);
        a.AddMoveSpeedBonus(-move);
        v[kMoveTaken] = static_cast<float>(move);
        v[kAttackTaken] = static_cast<float>(TakeAttackSpeed(a, eng::ToInt(s)));
        return;
    }
    // Held by another zone already: the stronger slow wins, move speed first.
    const float m2 = kSlowShare * static_cast<float>(a.GetMoveSpeed());
    // With 30 recorded, a speed of 70 gives 21 and changes nothing; 120 gives 36, so the old
    // amount is handed back before 36 is taken. Slows therefore replace each other and do not add
    // up.
    if (v[kMoveWanted] < m2) {
        a.AddMoveSpeedBonus(eng::ToInt(v[kMoveTaken]));
        v[kMoveWanted] = m2;
        const int move = eng::ToInt(m2);
        a.AddMoveSpeedBonus(-move);
        v[kMoveTaken] = static_cast<float>(move);
    }
    const float s2 = kSlowShare * static_cast<float>(a.GetAttackSpeed());
    // Compared with the wanted amount, as the floor may have made the taken one smaller.
    if (v[kAttackWanted] < s2) {
        a.AddAttackSpeedBonus(eng::ToInt(v[kAttackTaken]));
        v[kAttackWanted] = s2;
        v[kAttackTaken] = static_cast<float>(TakeAttackSpeed(a, eng::ToInt(s2)));
    }
}

void CSBTrigger::OnTriggerExit(eng::Collider* other) {
    if (!other) return;
    Unit* u = other->object().GetComponent<Unit>();
    if (!u) return;
    auto it = std::find(unitsInside.begin(), unitsInside.end(), u);
    if (it == unitsInside.end()) return;
    unitsInside.erase(it);
    Release(*u);
}

void CSBTrigger::Release(Unit& u) {
    auto record = u.ReleaseEffect(effectKey);
    // While another zone still holds the record, the slow stays in force.
    if (!record || record->useCount > 0 || !u.attributes) return;
    const std::vector<float>& v = record->values;
    if (v.size() < kSlots) return;
    u.attributes->AddMoveSpeedBonus(eng::ToInt(v[kMoveTaken]));
    u.attributes->AddAttackSpeedBonus(eng::ToInt(v[kAttackTaken]));
}

void CSBTrigger::ReleaseAll() {
    std::vector<eng::Handle<Unit>> inside;
    // Emptying the list first makes a second call harmless: OnDestroy after OnDisable finds nobody
    // to release.
    inside.swap(unitsInside);
    for (const auto& h : inside)
        if (Unit* u = h.get()) Release(*u);
}

void CSBTrigger::OnDisable() {
    ReleaseAll();
}

void CSBTrigger::OnDestroy() {
    ReleaseAll();
}

void CSBTrigger::Update() {
    // An empty zone pauses the timer without resetting it, so the next arrival may be struck
    // sooner than a full interval.
    if (unitsInside.empty()) return;
    tickTimer += eng::Time::deltaTime / BalanceConfig::gameSpeed;
    if (tickTimer <= kTickSeconds) return;
    // The excess is dropped: steps of 0.14 strike at 0.42, and the next count starts from 0.
    tickTimer = 0;
    WeaponCSB* w = wp.get();
    Unit* owner = w ? w->mUnit.get() : nullptr;
    if (!owner || !owner->attributes) return;
    const int amount =
        eng::ToInt(kDamageShare * static_cast<float>(owner->attributes->GetAttack()));
    // A hit may kill a unit and so change the list: walk a copy.
    const std::vector<eng::Handle<Unit>> inside = unitsInside;
    for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
        Unit* u = it->get();
        // Read again for each blow, because an earlier one may have removed the owner.
        Unit* attacker = w->mUnit.get();
        if (!u || !attacker) continue;
        u->DealDamage(attacker, amount, DamageFlags::WaiGong, AttackDistance::Far, nullptr,
                      nullptr);
    }
}

void CSBTrigger::Read(eng::FieldReader& f) {
    f.Field("wp", wp);
}
