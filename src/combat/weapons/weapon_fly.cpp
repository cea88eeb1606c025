/*
 * Flies a launched blade along a curve and turns its contacts into hits. BeginFlight fixes the end
 * points and a random control point, then starts FlyAlongCurve, which moves the blade through
 * MoveToward frame by frame until the dash runs out or Stop sets isOver. The trigger callbacks
 * depend on isFlying: before a launch a contact is listed in touchingUnits, afterwards it goes to
 * StrikeTouched. The ready timer runs beside this and does not hold back a launch.
 */
#include "combat/weapons/weapon_fly.hpp"

#include <algorithm>
#include <cmath>

#include "battle/battle_controller.hpp"
#include "core/attack_distance.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/unit.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"

JIANGHU_COMPONENT(WeaponFly);

namespace {
constexpr float kDegrees = 57.29578f;
float DistanceXY(eng::Vec3 a, eng::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

// The end points must be stored before the routine runs, because FlyAlongCurve reads them from the
// blade on its passes; the control point travels as an argument.
bool WeaponFly::BeginFlight(eng::Vec2 p) {
    isFlying = false;
    transform().SetRotation(0);
    isFlying = true;
    bendSide = eng::Random::Range(-1, 2);
    const eng::Vec3 at = transform().position();
    const eng::Vec2 s{at.x, at.y};
    curveStart = s;
    curveEnd = p;
    const eng::Vec3 d{p.x - s.x, p.y - s.y, 0};
    eng::Vec3 n{-d.y, d.x, 0};
    const float length = n.Length();
    n = length > 1e-5f ? n * (1.0f / length) : eng::Vec3{};
    const int k = eng::Random::Range(10, 20);
    // From (0, 0) to (100, 0) with bendFactor 0.7, k = 10 and bendSide 1 the control point is (70,
    // 7). With bendSide 0 it lies on the line and the path is straight.
    eng::Vec3 c = eng::Vec3{s.x, s.y, 0} + d * bendFactor +
                  n * (static_cast<float>(k) * bendFactor * static_cast<float>(bendSide));
    c.z = 0;
    StartRoutine(FlyAlongCurve(this, c));
    return true;
}

eng::Vec3 WeaponFly::QuadraticBezier(eng::Vec3 start, eng::Vec3 control, eng::Vec3 end,
                                     float t) {
    return eng::mathf::Lerp(eng::mathf::Lerp(start, control, t), eng::mathf::Lerp(control, end, t),
                            t);
}

void WeaponFly::MoveToward(eng::Vec3 point, bool flat) {
    eng::Vec3 at = transform().position();
    if (flat) point.z = at.z;
    const eng::Vec3 gap = point - at;
    const float length = gap.Length();
    const float step = kFlySpeed * eng::Time::deltaTime;
    // The last step lands exactly on the point instead of passing it, so the 0.01 test in the
    // curve loop can succeed. A frame of 0.02 s allows 10 units.
    eng::Vec3 next = length <= step || length <= 0 ? point : at + gap * (step / length);
    if (flat) next.z = 0;
    transform().SetPosition(next);
}

eng::Routine WeaponFly::FlyAlongCurve(eng::Handle<WeaponFly> self, eng::Vec3 control) {
    co_await eng::NextFrame{};
    int i = 0;
    for (;;) {
        // The blade may be gone after a wait, so the handle is resolved again before w is used.
        WeaponFly* w = self.get();
        if (!w) co_return;
        if (w->isOver) {
            w->shootCount -= 1;
            co_await eng::NextFrame{};
            co_return;
        }
        co_await eng::NextFrame{};
        if (!(w = self.get())) co_return;
        const float fi = static_cast<float>(i);
        if (fi <= w->stepCount) {
            // With stepCount 50, pass 25 aims at t = 0.5. A stepCount of 0 leaves one point, the
            // end of the curve.
            const float t = w->stepCount > 0 ? fi / w->stepCount : 1.0f;
            const eng::Vec3 point =
                QuadraticBezier({w->curveStart.x, w->curveStart.y, 0}, control,
                                {w->curveEnd.x, w->curveEnd.y, 0}, t);
            while (!w->isOver && DistanceXY(w->transform().position(), point) > 0.01f) {
                const eng::Vec3 v = point - w->transform().position();
                // The blade points up at rotation 0, so 90 is taken off: a move to the right gives
                // -90.
                if (w->canRotation) w->transform().SetRotation(std::atan2(v.y, v.x) * kDegrees - 90);
                w->MoveToward(point, true);
                w->lastStep = v;
                co_await eng::NextFrame{};
                if (!(w = self.get())) co_return;
            }
        } else if (!w->isOver) {
            // The dash end is fixed once, on the first pass beyond the curve, along the last gap
            // walked. A gap too short to give a direction makes it the blade's own position.
            if (fi == w->stepCount + 1) {
                const float l = w->lastStep.Length();
                w->dashEnd = w->transform().position() +
                             (l > 1e-5f ? w->lastStep * (kDashLength / l) : eng::Vec3{});
            }
            w->MoveToward(w->dashEnd, false);
            // Passes end the dash, not arrival: with stepCount 50 it runs from i = 51 to 101, and
            // a blade that arrives sooner waits at dashEnd.
            if (fi > 2 * w->stepCount) w->isOver = true;
            co_await eng::NextFrame{};
            if (!(w = self.get())) co_return;
        }
        i += 1;
    }
}

void WeaponFly::StrikeTouched(Unit& unit) {
    Unit* owner = mUnit.get();
    if (!owner) return;
    unit.DealDamage(owner, owner->GetAttack(), DamageFlags::WaiGong, AttackDistance::Far, nullptr,
                    nullptr);
}

void WeaponFly::SpawnEffectAt(eng::Vec3 point) {
    BattleController* bc = BattleController::instance;
    Unit* owner = mUnit.get();
    if (!effectPrefab || !bc) return;
    const float side = static_cast<float>(faceX * (owner ? owner->faceX : 1));
    eng::Object* fx = scene().Instantiate(effectPrefab.name);
    fx->transform().SetPosition({point.x + 2 * side, point.y, 0});
    fx->transform().SetLocalScale({-side, 1, 0});
    bc->StartRoutine(DestroyLater(fx));
}

eng::Routine WeaponFly::DestroyLater(eng::Handle<eng::Object> effect) {
    co_await eng::WaitSeconds(kEffectSeconds);
    if (eng::Object* fx = effect.get()) fx->scene().Destroy(fx);
}

// The blade keeps no holder and follows nobody: it rests where it is until it is launched.
void WeaponFly::Start() {
    if (eng::Animator* a = animator.get()) a->SetSpeed(atkSpeed);
}

// Plain frame time: the blade's interval does not follow the battle's speed.
void WeaponFly::Update() {
    readyTimer += eng::Time::deltaTime;
    if (atkInterval < readyTimer) {
        readyTimer = 0;
        isReady = true;
    }
}

void WeaponFly::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    Unit* u = other->object().GetComponent<Unit>();
    Unit* owner = mUnit.get();
    if (!u || !owner || !GameUtil::IsValidEnemyTarget(*owner, u)) return;
    if (isFlying)
        StrikeTouched(*u);
    else
        touchingUnits.push_back(u);
}

void WeaponFly::OnTriggerExit(eng::Collider* other) {
    if (!other || isFlying) return;
    Unit* u = other->object().GetComponent<Unit>();
    if (!u) return;
    // One exit takes out one entry, as one contact added one, so a unit touching with two
    // colliders stays listed until both have left.
    auto it = std::find_if(touchingUnits.begin(), touchingUnits.end(),
                           [u](const eng::Handle<Unit>& h) { return h.key() == u; });
    if (it != touchingUnits.end()) touchingUnits.erase(it);
}

void WeaponFly::Read(eng::FieldReader& f) {
    Weapon::Read(f);
    f.Field("shootCount", shootCount);
    f.Field("bendFactor", bendFactor);
    f.Field("canRotation", canRotation);
    f.Field("stepCount", stepCount);
    // The upper bound also keeps the pass counter exact as a float, which the comparison with
    // stepCount + 1 relies on.
    if (!std::isfinite(stepCount) || stepCount < 0 || stepCount > 100000)
        f.Fail("stepCount", "must be a number of segments from 0 to 100000");
    if (!std::isfinite(bendFactor)) f.Fail("bendFactor", "must be a finite number");
}
