/*
 * One list joins two phases: enemies met before the flight are stored and struck by the launch,
 * while those met with isFlying set are struck on contact.
 */
#include "combat/throws/throw_pk.hpp"

#include "combat/states/fsm.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"

JIANGHU_COMPONENT(ThrowPK);

namespace {
constexpr float kPushX = 50;
constexpr float kPushY = 20;
}  // namespace

void ThrowPK::LaunchAndHitListed(Unit* launcher, float distance, float speed, bool left) {
    Throw::LaunchStraight(launcher, distance, speed);
    SetFaceLeft(left);
    // A copy: a blow may kill a unit, whose leaving must not upset the walk.
    const std::vector<eng::Handle<Unit>> listed = touching;
    // Emptied before the blows, so a later launch cannot strike these entries again.
    touching.clear();
    for (const auto& h : listed)
        if (Unit* u = h.get()) HitUnit(*u);
}

void ThrowPK::HitUnit(Unit& unit) {
    // A non-zero sum means a trait answered: neither damage nor push follows.
    if (unit.SumPassiveThrowReactions(this)) return;
    Unit* launcher = owner.get();
    unit.DealDamage(launcher, damage, DamageFlags::NeiGong, AttackDistance::Far, nullptr, nullptr);
    if (FSM* m = unit.GetFSM()) m->EnterHitbackState(launcher, kPushX, kPushY);
}

void ThrowPK::OnTriggerEnter(eng::Collider* other) {
    if (object().IsDestroying()) return;
    Unit* u = EnemyOf(other);
    if (!u) return;
    if (isFlying)
        HitUnit(*u);
    else
        touching.push_back(u);
}

void ThrowPK::OnTriggerExit(eng::Collider* other) {
    // Contacts in flight are not listed, so exits matter only before it.
    if (!isFlying) ForgetToucher(touching, other);
}
