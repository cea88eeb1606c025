/*
 * Keeps the enemies reported by the range trigger in a list and, while it is not empty, gathers
 * time toward the next shot at a random entry. The range callbacks maintain the list and Update
 * picks from it. FireAt launches the beam, and its result tells Update whether the pick still
 * existed or must be dropped.
 */
#include "combat/weapons/weapon_xgj.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/balance_config.hpp"
#include "core/game_util.hpp"
#include "core/player.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "effects/entities/laser.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"

JIANGHU_COMPONENT(WeaponXGJ);
JIANGHU_LEVEL_DESCRIBER(jing, [](int level) { return WeaponXGJ::GetDescription(level); });

// The percentage repeats the formula of FireAt's damage, so the two have to change together; level
// 5 shows 5 * 8 + 30 = 70.
std::string WeaponXGJ::GetDescription(int level) {
    return GameUtil::FormatHighlighted(TextTable::GetText("wp_xgj_desc"),
                                       std::to_string(level * 8 + 30) +
                                           TextTable::GetText("wp_pct_suffix"));
}

void WeaponXGJ::OnRangeEnter(eng::Collider* collider) {
    atkInterval = kFireInterval;
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    Unit* owner = mUnit.get();
    if (!u || !owner || !GameUtil::IsValidEnemyTarget(*owner, u)) return;
    if (std::find(targetsInRange.begin(), targetsInRange.end(), eng::Handle<Unit>(u)) ==
        targetsInRange.end())
        targetsInRange.push_back(u);
}

void WeaponXGJ::OnRangeExit(eng::Collider* collider) {
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    Unit* owner = mUnit.get();
    if (!u || (owner && u->GetPlayer() == owner->GetPlayer())) return;
    std::erase_if(targetsInRange, [u](const eng::Handle<Unit>& h) { return h.key() == u; });
}

void WeaponXGJ::Update() {
    FollowSecondMount();
    if (targetsInRange.empty()) return;
    // The timer stands still while the list is empty but keeps what it gathered: with 1.0 on it
    // and an interval of 1.6, the next enemy is shot at after about 0.6 more.
    fireTimer += eng::Time::deltaTime / BalanceConfig::gameSpeed;
    if (atkInterval < fireTimer) {
        fireTimer = 0;
        const int at = eng::Random::Range(0, static_cast<int>(targetsInRange.size()));
        Unit* t = targetsInRange[static_cast<std::size_t>(at)].get();
        // A destroyed pick fires nothing and leaves the list.
        if (!FireAt(t)) targetsInRange.erase(targetsInRange.begin() + at);
    }
}

bool WeaponXGJ::FireAt(Unit* t) {
    if (!t) return false;
    Unit* owner = mUnit.get();
    aimPoint = t->transform().position();
    const eng::Vec3 at = transform().position();
    firePoint = at;
    const bool strong = shotNumber % 4 == 0;
    const int slot = strong ? SkillEntity::kTurretLaserStrong : SkillEntity::kTurretLaser;
    const float divisor = strong ? 50.0f : 100.0f;
    eng::Object* o = SkillEntity::SpawnFromSlot(scene(), slot, at);
    auto* laser = o->GetComponent<Laser>();
    if (!laser) {
        scene().Destroy(o);
        throw std::invalid_argument("skill entity slot " + std::to_string(slot) +
                                    " carries no Laser");
    }
    lastLaser = laser;
    const int power = owner && owner->attributes ? owner->attributes->GetInnerPower() : 0;
    // At level 5 with an inner power of 200, (40 + 30) * 200 = 14000 gives 140 on a normal shot
    // and 280 on a strong one; without an owner or its attributes the damage is 0.
    laser->damage = static_cast<float>((lv * 8 + 30) * power) / divisor;
    shotNumber += 1;
    if (owner) laser->Bind(*owner, nullptr);
    // A target to the left moves the beam's start 3 to the right, and the other way round; the
    // angle is still measured from the mirror's own position.
    const float away = aimPoint.x < at.x ? kMuzzleOffset : -kMuzzleOffset;
    laser->transform().SetPosition(at + eng::Vec3{away, kMuzzleOffset, 0});
    laser->transform().SetRotation(std::atan2(aimPoint.y - firePoint.y, aimPoint.x - firePoint.x) *
                                   57.29578f);
    laser->SetTargetAndFollow(aimPoint, &object());
    return true;
}
