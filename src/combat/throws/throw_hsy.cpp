/*
 * Places a sword on a circle around its owner, worked out afresh each frame from the owner's
 * position, a growing radius and the game clock. Hits do not end it; time or the loss of the owner
 * does. RestoreMianShang undoes the launcher's cut on the way out, and its flag lets that happen
 * once.
 */
#include "combat/throws/throw_hsy.hpp"

#include <cmath>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/core/time.hpp"

JIANGHU_COMPONENT(ThrowHSY);

namespace {
constexpr float kLifeInGameSpeeds = 3;
constexpr float kGrowth = 2;
constexpr eng::Vec3 kAboveOwner{0, 2, 0};
constexpr float kKnock = 40;
constexpr int kHitEffect = 23;
constexpr float kHitEffectLife = 1.5f;
constexpr float kCutFactor = 0.2f;
}  // namespace

void ThrowHSY::LaunchStraight(Unit* launcher, float /*distance*/, float /*speed*/) {
    owner = launcher;
    isFlying = true;
}

void ThrowHSY::HitUnit(Unit& unit) {
    const bool reacted = unit.SumPassiveThrowReactions(this);
    Unit* launcher = owner.get();
    unit.DealDamage(launcher, damage, DamageFlags::NeiGong, AttackDistance::Far, nullptr, nullptr);
    // A reaction spares the unit the knockback and the effect, not the damage.
    if (reacted) return;
    if (FSM* m = unit.GetFSM()) m->EnterHitbackState(launcher, kKnock, kKnock);
    TemplateLibrary* library = TemplateLibrary::instance;
    BattleController* battle = BattleController::instance;
    if (!library || !battle) return;
    eng::Object* fx =
        scene().Instantiate(library->GetEffect(kHitEffect).name, unit.transform().position());
    // The battle controller runs the timer, since the sword may be gone before the effect's 1.5 s
    // are over.
    if (fx)
        battle->StartRoutine(
            BaseEntity::DestroyEffectAfter(eng::Handle<BaseEntity>(), fx, kHitEffectLife));
}

void ThrowHSY::Update() {
    if (object().IsDestroying()) return;
    Unit* launcher = owner.get();
    if (!launcher) {
        // Nothing left to circle: the sword goes at once.
        scene().Destroy(&object());
        return;
    }
    lifeTime += eng::Time::deltaTime;
    // lifeTime counts scaled seconds, so the limit is scaled too: at game speed 2 it is 6.
    if (lifeTime > kLifeInGameSpeeds * BalanceConfig::gameSpeed) {
        RestoreMianShang();
        scene().Destroy(&object());
        return;
    }
    radius += kGrowth * eng::Time::deltaTime;
    // The angle follows the global clock, not the launch, so the starting side varies. At speed
    // 0.5 the sword turns 1.5 radians in 3 s, about a quarter circle.
    const float a = static_cast<float>(eng::Time::time) * speed;
    eng::Vec3 p = launcher->transform().position() + kAboveOwner +
                  eng::Vec3{std::cos(a), std::sin(a), 0} * radius;
    p.z = 0;
    transform().SetPosition(p);
}

void ThrowHSY::OnDestroy() {
    // Covers removals that do not pass through Update; after a timed end the flag is already down.
    RestoreMianShang();
    Throw::OnDestroy();
}

// Division turns a cut value of 0.2 back into 1 and keeps other factors applied meanwhile. A
// second run would make it 5, so the flag is cleared first.
void ThrowHSY::RestoreMianShang() {
    if (!mianShangCut) return;
    mianShangCut = false;
    if (Unit* launcher = owner.get()) launcher->mianShang /= kCutFactor;
}
