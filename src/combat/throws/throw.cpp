/*
 * Flies an object at enemies and settles how it ends. Launch sends it along an arc that reports to
 * OnLanded, while LaunchStraight sets a distance that Update uses up. A touch on a valid enemy
 * goes through HitUnit, where the struck unit's traits may answer first. An owner must be set
 * before any contact, since EnemyOf finds no enemy without one.
 */
#include "combat/throws/throw.hpp"

#include <algorithm>
#include <cmath>

#include "combat/weapons/weapon.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/jump.hpp"
#include "core/unit.hpp"
#include "effects/entities/skill_entity.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/core/time.hpp"
#include "engine/animation/tween.hpp"

JIANGHU_COMPONENT(Throw);

namespace {
constexpr float kArcHeight = 5;
constexpr float kArcTime = 1;
constexpr float kImpactLife = 0.5f;
// A knocked-back object spins off for a while, then goes.
constexpr float kBackLife = 4;
}  // namespace

Throw::Throw() = default;
Throw::~Throw() = default;

void Throw::SetOwner(Unit* launcher) {
    owner = launcher;
    if (launcher) SetPlayer(launcher->GetPlayer());
}

void Throw::Launch(Unit* launcher, Weapon* weapon, Unit* target, bool orientAlongPath) {
    owner = launcher;
    // Without a target the stored target point is used as it stands.
    if (target)
        targetPoint = findTarget ? target->transform().position() + eng::Vec3{0, 2, 0}
                                 : target->GetGroundPoint();
    eng::Vec3 start = transform().position();
    // The start is the weapon's position, else 80% up the launcher (3.2 for a height of 4), else
    // wherever the object already is.
    if (weapon)
        start = weapon->transform().position();
    else if (launcher)
        start = launcher->transform().position() + eng::Vec3{0, 0.8f * launcher->GetHeight(), 0};
    transform().SetPosition(start);
    if (launcher) SetPlayer(launcher->GetPlayer());
    jump = std::make_unique<::Jump>(this, orientAlongPath);
    // The landing callback holds a handle, not a raw pointer, so a report after the object is gone
    // does nothing.
    eng::Handle<Throw> self(this);
    jump->Start(targetPoint, kArcHeight, 1, kArcTime, [self](int status) {
        if (Throw* t = self.get()) t->OnLanded(status);
    });
}

void Throw::LaunchStraight(Unit* launcher, float distance, float speed) {
    SetOwner(launcher);
    remainingDistance = distance;
    isFlying = true;
    // The sign carries the direction: facing -1 at speed 20 gives -20, a flight to the left, which
    // is also the default without a launcher.
    const float face = launcher ? static_cast<float>(launcher->faceX) : -1.0f;
    flightSpeed = face * speed;
}

void Throw::HitUnit(Unit& unit) {
    const bool reacted = unit.SumPassiveThrowReactions(this);
    // The blow lands even when a trait answered it; the trait only decides the object's fate.
    Unit* launcher = owner.get();
    const int amount = launcher && launcher->attributes ? launcher->attributes->GetInnerPower() : 0;
    unit.DealDamage(launcher, amount, DamageFlags::NeiGong, AttackDistance::Far, nullptr, nullptr);
    if (reacted) {
        // The arc must stop here, or it would go on steering an object whose fate the trait has
        // decided.
        if (jump) jump->Stop();
        return;
    }
    ShowImpact(kImpactLife);
    OnImpact();
    scene().Destroy(&object());
}

void Throw::Dispel() {
    scene().Destroy(&object());
}

// Works once per object: the flag blocks a second knock-back and also stops OnTriggerEnter from
// striking anyone.
void Throw::Back() {
    if (isBack) return;
    isBack = true;
    eng::Rigidbody* body = rb.get();
    if (!body) {
        body = GetComponent<eng::Rigidbody>();
        if (!body) body = &object().AddComponent<eng::Rigidbody>();
        rb = body;
    }
    eng::Handle<Throw> self(this);
    // Four one-second turns fill the 4 s before the object is removed.
    eng::Tweens::Value(&object(), 0, -360, 1,
                       [self](float a) {
                           if (Throw* t = self.get()) t->SetSpinAngle(a);
                       })
        .SetEase(eng::Ease::Linear)
        .SetLoops(4, eng::LoopType::Restart);
    // The push goes against the facing: facing right gives an impulse of (-10, 15), otherwise (10,
    // 15).
    const eng::Vec2 side = faceX > 0 ? eng::Vec2{-1, 0} : eng::Vec2{1, 0};
    body->AddImpulse(side * 10.0f + eng::Vec2{0, 15});
    StartRoutine(RemoveAfter(kBackLife));
}

void Throw::OnLanded(int status) {
    // Only status 0 counts as a landing; any other report leaves the object alone.
    if (status != 0) return;
    ShowImpact(kImpactLife);
    OnImpact();
    scene().Destroy(&object());
}

eng::Routine Throw::RemoveAfter(float seconds) {
    co_await eng::WaitSeconds(seconds);
    scene().Destroy(&object());
}

void Throw::SetSpinAngle(float angle) {
    transform().SetRotation(angle);
}

void Throw::ShowImpact(float seconds) {
    SpawnEffect(effectPrefab, seconds, eng::Vec3{}, true, true, 0);
}

void Throw::ForgetToucher(std::vector<eng::Handle<Unit>>& touching, eng::Collider* other) {
    if (!other) return;
    Unit* u = other->object().GetComponent<Unit>();
    if (!u) return;
    // Removes one entry per call, so a unit listed twice stays listed once.
    auto it = std::find_if(touching.begin(), touching.end(),
                           [u](const eng::Handle<Unit>& h) { return h.get() == u; });
    if (it != touching.end()) touching.erase(it);
}

eng::Object* Throw::SpawnSkillEntity(int slot, eng::Vec3 at, bool bind) {
    if (!owner) return nullptr;
    eng::Object* entity = SkillEntity::SpawnFromSlot(scene(), slot, at);
    if (entity && bind) BindToOwner(*entity);
    return entity;
}

void Throw::BindToOwner(eng::Object& entity) {
    Unit* launcher = owner.get();
    if (!launcher) return;
    if (auto* e = entity.GetComponent<SkillEntity>()) e->Bind(*launcher, nullptr);
}

// Null covers a collider without a unit, an invalid target and an owner that is gone, so an object
// that outlives its launcher strikes nothing.
Unit* Throw::EnemyOf(eng::Collider* other) const {
    if (!other) return nullptr;
    Unit* u = other->object().GetComponent<Unit>();
    Unit* launcher = owner.get();
    if (!u || !launcher || !GameUtil::IsValidEnemyTarget(*launcher, u))
        return nullptr;
    return u;
}

void Throw::Update() {
    // Replaces the entity's follow step: an impact effect stays where it was spawned.
    if (remainingDistance > 0) {
        const float dt = eng::Time::deltaTime;
        // The absolute speed makes leftward flights use up distance too: 30 units at speed -20
        // last 1.5 s.
        remainingDistance -= std::fabs(flightSpeed) * dt;
        transform().Translate({flightSpeed * dt, 0, 0});
        return;
    }
    // The flag marks a straight flight that has run out; without it an arcing object with no
    // distance to cover would be destroyed here.
    if (isFlying) scene().Destroy(&object());
}

void Throw::OnTriggerEnter(eng::Collider* other) {
    // Knocked back, or already spent this frame (struck or dispelled): it strikes nothing more.
    if (isBack || object().IsDestroying()) return;
    if (Unit* u = EnemyOf(other)) HitUnit(*u);
}

void Throw::Read(eng::FieldReader& f) {
    BaseEntity::Read(f);
    f.Field("lv", lv);
    f.Field("effectPrefab", effectPrefab);
    f.Field("damageType", damageType);
    f.Field("findTarget", findTarget);
    f.Field("damage", damage);
}
