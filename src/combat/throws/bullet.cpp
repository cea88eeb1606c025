/*
 * Strikes enemies on contact and removes itself by timer. Awake starts the routine that ends in
 * Finish, while OnTriggerEnter deals damage and shows an impact without destroying the bullet, so
 * one shot can hit several units.
 */
#include "combat/throws/bullet.hpp"

#include "core/damage_flags.hpp"
#include "core/unit.hpp"

JIANGHU_COMPONENT(Bullet);

namespace {
constexpr float kLifetime = 5;
constexpr float kImpactLife = 2;
}  // namespace

eng::Routine Bullet::LifetimeRoutine() {
    co_await eng::WaitSeconds(kLifetime);
    Finish();
}

void Bullet::Finish() {
    isOver = true;
    scene().Destroy(&object());
}

void Bullet::Awake() {
    Throw::Awake();
    StartRoutine(LifetimeRoutine());
}

void Bullet::OnTriggerEnter(eng::Collider* other) {
    if (object().IsDestroying()) return;
    Unit* u = EnemyOf(other);
    if (!u) return;
    // No trait answers a bullet: it is never knocked back or dispelled, and it flies on.
    Unit* launcher = owner.get();
    // The launcher needs no null check: EnemyOf returns a unit only while the owner exists.
    u->DealDamage(launcher, launcher->GetAttack(), DamageFlags::WaiGong, AttackDistance::Far,
                  nullptr, nullptr);
    ShowImpact(kImpactLife);
}

void Bullet::Read(eng::FieldReader& f) {
    Throw::Read(f);
    f.Field("canRotation", canRotation);
    f.Field("bulletSpeed", bulletSpeed);
    f.Field("ysPoint", ysPoint);
    f.Field("ctlPoint", ctlPoint);
}
