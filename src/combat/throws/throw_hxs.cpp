/*
 * Sends a wheel out on a looping path and brings it back to its owner, growing with its hits.
 * remainingDistance selects the leg in Update: while some is left the wheel circles a centre
 * moving along x, then it heads for the owner and ends within one unit. `ended_` is shared by End
 * and OnDestroy, so the launcher's callback runs at most once.
 */
#include "combat/throws/throw_hxs.hpp"

#include <cmath>

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/time.hpp"
#include "skills/perks/perk_system.hpp"

JIANGHU_COMPONENT(ThrowHXS);

namespace {
constexpr float kTurnTime = 0.3f;
constexpr float kStep = 0.1f;
// Without the perk's second upgrade the wheel stops growing at this size.
constexpr float kMaxGrowth = 2;
constexpr float kArrival = 1;
}  // namespace

void ThrowHXS::LaunchStraight(Unit* launcher, float distance, float speed) {
    Throw::LaunchStraight(launcher, distance, speed);
    // Set after the base launch so that the sign of `speed` picks the direction, not the way the
    // owner faces.
    flightSpeed = speed;
    launchSpeed = speed;
    centre = transform().position().xy();
    startScale = transform().localScale();
    eng::Tweens::RotateBy(&object(), speed < 0 ? -360.0f : 360.0f, kTurnTime)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Incremental);
}

void ThrowHXS::Slow() {
    if (flightSpeed > 0.5f * launchSpeed) flightSpeed -= jiansu;
}

// Each counted hit adds 0.1 to size and damage factor. With the upgrade the blow comes before the
// step, otherwise after it: at factor 1 and damage 50 that is 50 against 55.
void ThrowHXS::HitUnit(Unit& unit) {
    Unit* launcher = owner.get();
    const auto blow = [&] {
        unit.DealDamage(launcher, eng::ToInt(damageFactor * static_cast<float>(damage)),
                        DamageFlags::NeiGong, AttackDistance::Far, nullptr, nullptr);
    };
    const auto grow = [&] {
        // Growth is added to the size at launch, so the steps do not compound: growth 0.5 on size
        // 1 gives 1.5.
        transform().SetLocalScale(startScale + eng::Vec3{growth, growth, growth});
    };
    if (PerkSystem::IsBattleUnitWithFlags(launcher, PerkSystem::GetInstance().moveSpeedMask,
                                          PerkSystem::kBit2)) {
        blow();
        growth += kStep;
        damageFactor += kStep;
        grow();
        Slow();
        return;
    }
    // At the cap a contact does nothing more, neither blow nor slowing.
    if (growth >= kMaxGrowth) return;
    Slow();
    growth += kStep;
    damageFactor += kStep;
    blow();
    grow();
}

// Goes through End so that the callback runs at once.
void ThrowHXS::Dispel() {
    End();
}

void ThrowHXS::End() {
    if (ended_) return;
    // Set before Destroy and the callback, so that neither can bring a second call.
    ended_ = true;
    scene().Destroy(&object());
    if (callback) callback();
}

void ThrowHXS::OnDestroy() {
    // Unloading the scene tells no one: the launcher may be gone already.
    if (!ended_ && !scene().IsClearing()) {
        ended_ = true;
        if (callback) callback();
    }
    Throw::OnDestroy();
}

void ThrowHXS::Update() {
    if (ended_) return;
    Unit* launcher = owner.get();
    if (!launcher) {
        // No one to come back to: the wheel ends where it is.
        End();
        return;
    }
    const float dt = eng::Time::deltaTime;
    if (remainingDistance > 0) {
        // Counted at the current speed, so a slowed wheel still covers the full distance and only
        // takes longer.
        remainingDistance -= std::fabs(flightSpeed) * dt;
        centre.x += flightSpeed * dt;
        elapsed += dt;
        const float a = elapsed * angularSpeed;
        // The loop is half again as high as it is wide: a radius of 2 reaches 2 to each side and 3
        // up and down.
        transform().SetPosition({centre.x + std::cos(a) * ellipseRadius,
                                 centre.y + std::sin(a) * 1.5f * ellipseRadius, 0});
        return;
    }
    returning = true;
    // Read every frame, so the wheel follows an owner who moves, at whatever speed its hits have
    // left it.
    const eng::Vec3 home = launcher->transform().position();
    const eng::Vec3 at = transform().position();
    const eng::Vec2 d = (home - at).xy().Normalized();
    transform().Translate(eng::Vec3{d.x, d.y, 0} * (std::fabs(flightSpeed) * dt));
    if ((home - transform().position()).xy().Length() < kArrival) End();
}

void ThrowHXS::OnTriggerEnter(eng::Collider* other) {
    if (ended_ || object().IsDestroying()) return;
    // The leg is not checked, so an enemy crossed on the way out can be struck again on the way
    // back.
    if (Unit* u = EnemyOf(other)) HitUnit(*u);
}

void ThrowHXS::Read(eng::FieldReader& f) {
    Throw::Read(f);
    f.Field("zlPower", zlPower);
    f.Field("jiansu", jiansu);
    f.Field("ellipseRadius", ellipseRadius);
    f.Field("angularSpeed", angularSpeed);
    f.Field("spd", spd);
}
