/*
 * Strikes with a wave in straight flight. Contacts made before the launch wait in `touching` and
 * are struck by LaunchStraight; later ones are struck as they come. Damage and shove both scale
 * with the object's size.
 */
#include "combat/throws/throw_cjb.hpp"

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/core/numeric.hpp"
#include "engine/physics/rigidbody.hpp"

JIANGHU_COMPONENT(ThrowCJB);

namespace {
constexpr float kShove = 5;
}  // namespace

void ThrowCJB::LaunchStraight(Unit* launcher, float distance, float speed) {
    Throw::LaunchStraight(launcher, distance, speed);
    // The base launch comes first because HitUnit reads the owner. The loop runs over a copy, so a
    // hit that changes `touching` cannot upset it.
    const std::vector<eng::Handle<Unit>> listed = touching;
    touching.clear();
    for (const auto& h : listed)
        if (Unit* u = h.get()) HitUnit(*u);
}

// An attack of 200 at size 5 gives 1000 / 100 = 10. The integer division drops the rest, so 30 at
// size 3 gives 0.
void ThrowCJB::HitUnit(Unit& unit) {
    Unit* launcher = owner.get();
    const float size = transform().localScale().x;
    // A percentage of the attack: the template's wave is drawn large to make it worth a blow.
    const int amount =
        launcher ? eng::ToInt(static_cast<float>(launcher->GetAttack()) * size) / 100 : 0;
    unit.DealDamage(launcher, amount, DamageFlags::NeiGong, AttackDistance::Far, nullptr, nullptr);
    // A reaction comes after the damage here and spares the unit only the shove.
    if (unit.SumPassiveThrowReactions(this)) return;
    eng::Rigidbody* body = unit.rb.get();
    if (!body) body = unit.GetComponent<eng::Rigidbody>();
    if (!body) return;
    const bool right = unit.transform().position().x - transform().position().x > 0;
    body->AddImpulse({(right ? 1.0f : -1.0f) * kShove * size, 0});
}

void ThrowCJB::OnTriggerEnter(eng::Collider* other) {
    if (object().IsDestroying()) return;
    Unit* u = EnemyOf(other);
    if (!u) return;
    if (isFlying)
        HitUnit(*u);
    else
        touching.push_back(u);
}

void ThrowCJB::OnTriggerExit(eng::Collider* other) {
    if (!isFlying) ForgetToucher(touching, other);
}
