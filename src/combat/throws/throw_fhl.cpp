/*
 * Throws a spinning wheel along its own Jump and scales each blow by the height at which it lands.
 * LaunchArc stores the height that DropFactor measures from, so it must run before a hit is worth
 * anything definite. Hits do not stop the wheel; the end of the arc removes it.
 */
#include "combat/throws/throw_fhl.hpp"

#include <cmath>

#include "core/damage_flags.hpp"
#include "core/jump.hpp"
#include "core/unit.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/numeric.hpp"

JIANGHU_COMPONENT(ThrowFHL);

namespace {
constexpr float kArcHeight = 30;
constexpr float kArcTime = 2;
constexpr float kTurnTime = 0.7f;
constexpr float kMinFactor = 0.5f;
}  // namespace

// Defined here because the header only declares Jump, and the unique_ptr needs the full type to
// delete it.
ThrowFHL::ThrowFHL() = default;
ThrowFHL::~ThrowFHL() = default;

void ThrowFHL::LaunchArc(Unit* launcher, eng::Vec3 point) {
    owner = launcher;
    isFlying = true;
    launchHeight = launcher ? launcher->transform().position().y : transform().position().y;
    SetFaceLeft(launcher && launcher->faceX < 0);
    wheelJump = std::make_unique<::Jump>(this, false);
    eng::Handle<ThrowFHL> self(this);
    // The jump may report after the wheel is gone, hence the handle. Only status 0 removes the
    // wheel.
    wheelJump->Start(point, kArcHeight, 1, kArcTime, [self](int status) {
        if (ThrowFHL* w = self.get()) w->OnWheelLanded(status);
    });
    const float ownerX = launcher ? launcher->transform().position().x : transform().position().x;
    // Rolling the way it flies: clockwise to the right.
    eng::Tweens::RotateBy(&object(), point.x > ownerX ? -360.0f : 360.0f, kTurnTime)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Incremental);
}

void ThrowFHL::OnWheelLanded(int status) {
    if (status == 0) scene().Destroy(&object());
}

// Measured from 5 above the launch height, in either direction: launched at 0, a hit at -15 gives
// 20 * 0.3 = 6, and one at 5 gives 0, raised to 0.5.
float ThrowFHL::DropFactor(float y) const {
    const float factor = std::fabs(y - launchHeight - 5) * 0.3f;
    return factor < kMinFactor ? kMinFactor : factor;
}

void ThrowFHL::HitUnit(Unit& unit) {
    unit.SumPassiveThrowReactions(this);
    const float factor = DropFactor(transform().position().y);
    unit.DealDamage(owner.get(), eng::ToInt(factor * static_cast<float>(damage)),
                    DamageFlags::WaiGong, AttackDistance::Far, nullptr, nullptr);
}

void ThrowFHL::Back() {
    // The jump must stop first, or it would go on placing the wheel against the knock.
    if (wheelJump) wheelJump->Stop();
    Throw::Back();
}
