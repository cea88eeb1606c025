/*
 * Contacts fill a list, and the first one stamps its frame. The burst waits for an update on a
 * later frame, so enemies arriving meanwhile are struck too. It then walks the list once and
 * destroys the pot.
 */
#include "combat/throws/throw_obj.hpp"

#include <algorithm>

#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/unit.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"

JIANGHU_COMPONENT(ThrowObj);

namespace {
constexpr float kImpactLife = 2;
}  // namespace

void ThrowObj::OnTriggerEnter(eng::Collider* other) {
    if (object().IsDestroying()) return;
    if (Unit* u = EnemyOf(other)) touching.push_back(u);
    if (!burstStarted && !touching.empty()) {
        burstStarted = true;
        burstFrame = eng::Time::frameCount;
    }
}

void ThrowObj::Update() {
    Throw::Update();
    if (burstStarted && eng::Time::frameCount > burstFrame && !object().IsDestroying()) Burst();
}

void ThrowObj::OnTriggerExit(eng::Collider* other) {
    // While isFlying is set, an enemy that leaves stays listed and can still be struck.
    if (isFlying || !other) return;
    Unit* u = other->object().GetComponent<Unit>();
    if (!u) return;
    // Takes out one entry per exit; a unit listed twice stays listed once.
    auto it = std::find_if(touching.begin(), touching.end(),
                           [u](const eng::Handle<Unit>& h) { return h.get() == u; });
    if (it != touching.end()) touching.erase(it);
}

void ThrowObj::Burst() {
    Unit* launcher = owner.get();
    // A copy: a blow may kill a unit, and its leaving must not upset the walk.
    const std::vector<eng::Handle<Unit>> struck = touching;
    for (const auto& h : struck) {
        // Without a launcher nobody is struck, yet the effect and the destruction still follow.
        if (!launcher || !GameUtil::IsValidEnemyTarget(*launcher, h)) continue;
        h->DealDamage(launcher, launcher->GetAttack(), DamageFlags::WaiGong, AttackDistance::Far,
                      nullptr, nullptr);
    }
    ShowImpact(kImpactLife);
    scene().Destroy(&object());
}
