#include "combat/throws/throw_fj.hpp"

#include "core/damage_flags.hpp"
#include "core/unit.hpp"

JIANGHU_COMPONENT(ThrowFJ);

void ThrowFJ::LaunchStraight(Unit* launcher, float distance, float speed) {
    Throw::LaunchStraight(launcher, distance, speed);
    flightSpeed = speed;
}

void ThrowFJ::HitUnit(Unit& unit) {
    // A trait may answer the sword; the blow lands all the same and the sword flies on.
    unit.SumPassiveThrowReactions(this);
    unit.DealDamage(owner.get(), damage, DamageFlags::WaiGong, AttackDistance::Far, nullptr,
                    nullptr);
}

void ThrowFJ::Update() {
    if (!isBack) Throw::Update();
}
