/*
 * Holds a fire ball until its launch, then steers it at one unit with rising speed. While it
 * waits, contacts are only listed; Launch either spends the ball on the first of them or leaves
 * Update to run the chase. Contact, arrival, range and a lost target all end in Explode, which
 * strikes only when it is given a unit.
 */
#include "combat/throws/throw_hhuo.hpp"

#include <cmath>

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/core/time.hpp"

JIANGHU_COMPONENT(ThrowHHuo);

namespace {
constexpr float kStartSpeed = 5;
constexpr float kSpeedGain = 3;
constexpr float kArrival = 1;
constexpr float kRange = 80;
constexpr float kBlastLife = 2;
}  // namespace

void ThrowHHuo::Launch(Unit* launcher, Weapon* /*weapon*/, Unit* target, bool /*orient*/) {
    homingSpeed = kStartSpeed;
    isFlying = true;
    owner = launcher;
    startPoint = transform().position();
    homingTarget = target;
    if (!touching.empty()) {
        Unit* first = touching.front().get();
        touching.clear();
        // A unit gone since it touched the ball leaves nothing to strike: the ball chases.
        if (first) Explode(first);
    }
}

void ThrowHHuo::HitUnit(Unit& unit) {
    Explode(&unit);
}

void ThrowHHuo::Explode(Unit* unit) {
    // Several contacts can arrive before the object is really gone; this keeps the ball to one
    // blast.
    if (object().IsDestroying()) return;
    if (unit) {
        const bool reacted = unit->SumPassiveThrowReactions(this);
        unit->DealDamage(owner.get(), damage, DamageFlags::NeiGong, AttackDistance::Far, nullptr,
                         nullptr);
        // A reaction keeps the ball from bursting, though the blow has already landed.
        if (reacted) return;
    }
    ShowImpact(kBlastLife);
    scene().Destroy(&object());
}

void ThrowHHuo::Update() {
    if (!isFlying || object().IsDestroying()) return;
    Unit* target = homingTarget.get();
    if (!target) {
        // Its quarry is gone: it bursts as at the end of its range.
        Explode(nullptr);
        return;
    }
    const float dt = eng::Time::deltaTime;
    // Distance is taken before the move, so arrival is judged from where the ball stood when the
    // frame began.
    const eng::Vec3 v = target->transform().position() - transform().position();
    const float dist = v.Length();
    transform().SetRotation(std::atan2(v.y, v.x) * eng::mathf::kRad2Deg);
    transform().Translate(v.Normalized() * (homingSpeed * dt));
    homingSpeed += kSpeedGain * dt;
    // Range is the straight line from startPoint, not the path flown. At 5 units per second plus 3
    // each second, a straight chase covers the 80 units in about 5.8 s.
    if (dist < kArrival || eng::Vec3::Distance(startPoint, transform().position()) > kRange)
        Explode(nullptr);
}

void ThrowHHuo::OnTriggerEnter(eng::Collider* other) {
    if (object().IsDestroying()) return;
    Unit* u = EnemyOf(other);
    if (!u) return;
    if (isFlying)
        Explode(u);
    else
        touching.push_back(u);
}

void ThrowHHuo::OnTriggerExit(eng::Collider* other) {
    if (!isFlying) ForgetToucher(touching, other);
}
