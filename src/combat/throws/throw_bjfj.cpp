/*
 * Moves the curving sword through three phases. LaunchAt pins it in place and grows it, the end of
 * that tween calls BeginFlight, and BeginFlight fixes the curve and starts FlyAlongCurve, the
 * routine that moves the sword until Finish. isFlying marks the change of phase: while it is false
 * Update holds the position and OnTriggerEnter lets no hit through. A hit does not end the flight;
 * the sword goes when its dash has run out, or at once if the target is gone when the growth ends.
 */
#include "combat/throws/throw_bjfj.hpp"

#include <cmath>

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "skills/perks/perk_system.hpp"

JIANGHU_COMPONENT(ThrowBJFJ);

namespace {
constexpr float kGrowTime = 0.5f;
constexpr float kFullSize = 2;
constexpr float kDashLength = 100;
constexpr int kDashSteps = 40;
// The vulnerability the sword leaves with its perk's upgrade.
constexpr int kVulnerableLevel = 5;
}  // namespace

bool ThrowBJFJ::LaunchAt(Unit* launcher, Unit* at) {
    owner = launcher;
    target = at;
    if (launcher) SetPlayer(launcher->GetPlayer());
    isFlying = false;
    transform().SetRotation(0);
    holdPosition = transform().position();
    transform().SetLocalScale({0, 0, 0});
    // BeginFlight takes this position again, so the curve ends where the target stands after the
    // growth, not where it stood at the call.
    if (at) curveEnd = at->transform().position();
    // The tween's callback holds a handle, not `this`, because the sword can be removed while it
    // is still growing.
    eng::Handle<ThrowBJFJ> self(this);
    eng::Tweens::Scale(&object(), eng::Vec3{kFullSize, kFullSize, kFullSize}, kGrowTime)
        .OnComplete([self] {
            if (ThrowBJFJ* s = self.get()) s->BeginFlight();
        });
    return true;
}

void ThrowBJFJ::BeginFlight() {
    isFlying = true;
    Unit* at = target.get();
    if (!at) {
        Finish();
        return;
    }
    // A side of 0 puts the control point on the line to the target, which makes the flight
    // straight.
    bendSide = eng::Random::Range(-1, 2);
    curveStart = transform().position();
    curveEnd = at->transform().position();
    const eng::Vec3 way = curveEnd - curveStart;
    // One step per two units and one step per frame: a target 60 units away gives 30 steps, so the
    // time spent on the curve depends on the frame rate.
    stepCount = static_cast<float>(eng::ToInt(0.5f * way.xy().Length()));
    const eng::Vec3 n = eng::Vec3{-way.y, way.x, 0}.Normalized();
    const int k = eng::Random::Range(10, 20);
    // With bendFactor 0.7, k = 15 and side 1, the control point lies 70% of the way along and 10.5
    // units to the side. The curve is only drawn toward it and bulges by about half of that.
    const eng::Vec3 control =
        curveStart + way * bendFactor +
        n * (static_cast<float>(k) * bendFactor * static_cast<float>(bendSide));
    StartRoutine(FlyAlongCurve(control));
}

// The frame counter i picks the phase. With stepCount 30, frames 0 to 30 lie on the curve, frame
// 31 fixes the end of the dash, and frame 71 makes the last move and finishes.
eng::Routine ThrowBJFJ::FlyAlongCurve(eng::Vec3 control) {
    co_await eng::NextFrame();
    co_await eng::NextFrame();
    int i = 0;
    while (!isOver) {
        const float fi = static_cast<float>(i);
        if (fi <= stepCount) {
            // A flight shorter than two units has no steps: it stands on its end and dashes.
            const float t = stepCount > 0 ? fi / stepCount : 1.0f;
            const eng::Vec3 p = QuadraticBezier(curveStart, control, curveEnd, t);
            const eng::Vec3 at = transform().position();
            const eng::Vec3 d{p.x - at.x, p.y - at.y, 0};
            // The first point is the start itself, so its step is about zero and gives no
            // direction; without the test the sword would snap to -90. A heading straight up gives
            // rotation 0.
            if (canRotation && d.xy().Length() > 1e-5f)
                transform().SetRotation(std::atan2(d.y, d.x) * eng::mathf::kRad2Deg - 90);
            transform().SetPosition(p);
            lastStep = d;
        } else if (!isBack) {
            // stepCount holds a whole number, so this equality is met on exactly one frame, and
            // the dash keeps the direction of the last curve step.
            if (fi == stepCount + 1)
                dashEnd = transform().position() + lastStep.Normalized() * kDashLength;
            const eng::Vec3 at = transform().position();
            const eng::Vec3 left = dashEnd - at;
            const float reach = speed * eng::Time::deltaTime;
            // The last move is cut to land on dashEnd. At speed 500 the 100 units take 0.2 s, and
            // the sword rests there until its frames run out.
            transform().SetPosition(left.Length() <= reach ? dashEnd
                                                           : at + left.Normalized() * reach);
            if (stepCount + kDashSteps < fi) {
                Finish();
                break;
            }
        }
        ++i;
        co_await eng::NextFrame();
    }
}

// Blends along both legs and then between the two results: t = 0 gives p0 and t = 1 gives p2,
// while p1 only pulls the curve.
eng::Vec3 ThrowBJFJ::QuadraticBezier(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, float t) {
    const eng::Vec3 a = p0 * (1 - t) + p1 * t;
    const eng::Vec3 b = p1 * (1 - t) + p2 * t;
    return a * (1 - t) + b * t;
}

void ThrowBJFJ::HitUnit(Unit& unit) {
    // The answer is ignored: a trait's reaction neither spares the unit the blow nor stops the
    // sword here.
    unit.SumPassiveThrowReactions(this);
    Unit* launcher = owner.get();
    unit.DealDamage(launcher, damage, DamageFlags::WaiGong, AttackDistance::Far, nullptr, nullptr);
    if (PerkSystem::IsBattleUnitWithFlags(launcher, PerkSystem::GetInstance().throwBJFJMask,
                                          PerkSystem::kBit2) &&
        unit.bufferHandle)
        unit.bufferHandle->ApplySlot0Effect(kVulnerableLevel, false);
}

void ThrowBJFJ::Finish() {
    isOver = true;
    scene().Destroy(&object());
}

void ThrowBJFJ::Update() {
    if (!isFlying) transform().SetPosition(holdPosition);
}

void ThrowBJFJ::OnTriggerEnter(eng::Collider* other) {
    if (!isFlying || object().IsDestroying()) return;
    if (Unit* u = EnemyOf(other)) HitUnit(*u);
}

void ThrowBJFJ::Read(eng::FieldReader& f) {
    Throw::Read(f);
    f.Field("bendFactor", bendFactor);
    f.Field("speed", speed);
    f.Field("canRotation", canRotation);
    f.Field("stepCount", stepCount);
    f.Field("is2D", is2D);
    f.Field("isLinder", isLinder);
    f.Field("isPenetrate", isPenetrate);
    f.Field("bulletPre", bulletPre);
    f.Field("shooting", shooting);
    f.Field("bulletOver", bulletOver);
    f.Field("shootCount", shootCount);
    f.Field("MidPoint", MidPoint);
    f.Field("ysPoint", ysPoint);
    f.Field("ctlPoint", ctlPoint);
}
