/*
 * Keeps two parallel lists, the enemies inside and the share each was lent. Arrival adds the share
 * to the unit's own total, and exit or release subtracts that same stored number. The two lists
 * must change together, or units would give back someone else's share. A timer strikes everyone
 * listed with the current damage.
 */
#include "combat/weapons/hhl_trigger.hpp"

#include <algorithm>

#include "combat/weapons/weapon_hhl.hpp"
#include "core/attack_distance.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/unit.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"

JIANGHU_COMPONENT(HHLTrigger);

float HHLTrigger::LentTo(const Unit* unit) const {
    for (std::size_t i = 0; i < unitsInside.size(); ++i)
        if (unit && unitsInside[i] == unit) return lent_[i];
    return 0;
}

void HHLTrigger::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    Unit* u = other->object().GetComponent<Unit>();
    WeaponHHL* w = wp.get();
    Unit* owner = w ? w->mUnit.get() : nullptr;
    if (!u || !owner || !GameUtil::IsValidEnemyTarget(*owner, u)) return;
    // Entries of units gone meanwhile leave here; they have nothing to give back.
    for (std::size_t i = unitsInside.size(); i-- > 0;)
        if (!unitsInside[i]) {
            // Walking from the back keeps the positions still to be checked valid after an erase.
            unitsInside.erase(unitsInside.begin() + static_cast<std::ptrdiff_t>(i));
            lent_.erase(lent_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    if (std::find(unitsInside.begin(), unitsInside.end(), u) != unitsInside.end()) return;
    unitsInside.push_back(u);
    // Stored because fsPct may change later: a unit lent 0.2 gives back 0.2 even if the share is
    // 0.3 by then.
    lent_.push_back(fsPct);
    u->hhlFSPct += fsPct;
}

void HHLTrigger::OnTriggerExit(eng::Collider* other) {
    if (!other) return;
    Unit* u = other->object().GetComponent<Unit>();
    if (!u) return;
    auto it = std::find(unitsInside.begin(), unitsInside.end(), u);
    if (it == unitsInside.end()) return;
    // The position is taken before the erase, while the iterator is still valid.
    const auto at = static_cast<std::size_t>(it - unitsInside.begin());
    u->hhlFSPct -= lent_[at];
    unitsInside.erase(it);
    lent_.erase(lent_.begin() + static_cast<std::ptrdiff_t>(at));
}

void HHLTrigger::ReleaseAll() {
    for (std::size_t i = 0; i < unitsInside.size(); ++i)
        if (Unit* u = unitsInside[i].get()) u->hhlFSPct -= lent_[i];
    // Cleared so that a disable followed by a destroy does not subtract the shares twice.
    unitsInside.clear();
    lent_.clear();
}

void HHLTrigger::OnDisable() {
    ReleaseAll();
}

void HHLTrigger::OnDestroy() {
    ReleaseAll();
}

void HHLTrigger::Update() {
    if (unitsInside.empty()) return;
    tickTimer += eng::Time::deltaTime / BalanceConfig::gameSpeed;
    if (tickTimer <= kTickSeconds) return;
    // Reset even when the gourd or its owner is gone; that tick is simply lost.
    tickTimer = 0;
    WeaponHHL* w = wp.get();
    if (!w || !w->mUnit) return;
    // A copy, since a blow may kill a unit and change the list during the walk.
    const std::vector<eng::Handle<Unit>> inside = unitsInside;
    for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
        Unit* u = it->get();
        Unit* attacker = w->mUnit.get();
        if (!u || !attacker) continue;
        u->DealDamage(attacker, damage, DamageFlags::NeiGong, AttackDistance::Far, nullptr,
                      nullptr);
    }
}

void HHLTrigger::Read(eng::FieldReader& f) {
    f.Field("wp", wp);
    f.Field("damage", damage);
    f.Field("fsPct", fsPct);
}
