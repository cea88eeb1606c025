/*
 * Runs a unit's repeated attack on one target. Start takes the target and sets the pace, Update
 * counts down and either strikes directly or asks for the attack animation, and Strike deals the
 * blow or launches a throw. NoteTargetLeft only marks a target that walked off; the next Strike
 * then decides whether it is still within reach, and ends the fight either way. Ending goes
 * through Stop, which clears both target handles, leaves the state and puts the unit back in its
 * resting action.
 */
#include "combat/states/attack_state.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/walk_state.hpp"
#include "combat/throws/throw.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/core/time.hpp"
#include "skills/skill.hpp"

namespace {

// The shield-bearer's blow has a spark and a clang of its own.
constexpr int kShieldBlowEffect = 21;
constexpr int kShieldBlowAudio = 2;
// How far a thrower still reaches a target that walked out of its range.
constexpr float kThrowReach = 100;
constexpr float kHitEffectLife = 0.3f;

float HalfHeightOf(Unit& u, float fallback) {
    if (eng::BoxCollider* box = u.entityCollider.get()) return box->height() / 2;
    return fallback;
}

}  // namespace

// Each point of attack speed takes 0.01 s off: 50 gives 1.5 s, 180 gives 0.2 s, and anything
// higher stays at 0.2 s.
float AttackState::IntervalFor(int attackSpeed) {
    return std::max(2.0f - 0.01f * static_cast<float>(attackSpeed), 0.2f);
}

bool AttackState::IsBattleUnit() const {
    BattleController* battle = BattleController::instance;
    return battle && unit && battle->btlUnit.get() == unit.get();
}

void AttackState::Start(Unit* newTarget) {
    Unit* u = unit.get();
    FSM* m = fsm.get();
    if (!u || !m) return;
    target = newTarget;
    action = ActionType::Attack;
    // A unit without attributes counts as attack speed 0, so it attacks every 2 s.
    interval = IntervalFor(u->attributes ? u->attributes->GetAttackSpeed() : 0);
    if (!m->isTouchDamage) u->UpdateAnimSpeed();
    if (!IsBattleUnit()) {
        // A computer unit stops walking to fight, and its first blow comes at once.
        m->EndState<WalkState>();
        // Zero drops below zero at the next Update, which starts the blow. A touch unit keeps its
        // leftover countdown, so starting again does not hurt sooner.
        if (!m->isTouchDamage) timer = 0;
    } else if (m->canMoveAtk) {
        // The battle unit waits out what is left of its last countdown.
        u->PlayAction(action);
    }
}

void AttackState::Update() {
    Unit* u = unit.get();
    FSM* m = fsm.get();
    if (!u || !m) return;
    // Checked every frame before the countdown, so a target that stops being a valid enemy ends
    // the fight without another blow.
    if (!GameUtil::IsValidEnemyTarget(*u, target)) {
        Stop();
        return;
    }
    timer -= eng::Time::deltaTime;
    if (timer < 0) {
        // Only this branch resets the timer here. In the animated branch it stays below zero and
        // the action is requested each frame until Strike resets it. With canAtk off, Strike deals
        // nothing but still settles a target that left.
        if (m->isTouchDamage || !m->canAtk) {
            timer = interval;
            Strike();
        } else {
            // Not forced: a swing already playing goes on, and its strike frame lands the blow.
            u->PlayAction(action);
        }
    }
    if (Unit* t = target.get())
        u->SetFaceLeft(t->transform().position().x < u->transform().position().x);
}

void AttackState::Strike() {
    timer = interval;
    Unit* u = unit.get();
    FSM* m = fsm.get();
    Unit* t = target.get();
    if (!u || !m || !t) {
        Stop();
        return;
    }
    // Compared with the current target, so a mark left from an earlier one does not end a new
    // fight.
    const bool lost = lostTarget && lostTarget.get() == t;
    if (lost) {
        eng::Vec2 d = t->transform().position().xy() - u->transform().position().xy();
        float reach = kThrowReach;
        // Without a throw template the reach is twice the attack box's width: a box 30 wide still
        // hits at 60. With no box the reach is 0.
        if (!u->throwPrefab) {
            eng::BoxCollider* range = u->atkCollider.get();
            reach = range ? range->width() * 2 : 0;
        }
        if (std::sqrt(d.x * d.x + d.y * d.y) > reach) {
            Stop();
            return;
        }
    }
    if (m->canAtk) {
        if (u->throwPrefab) {
            LaunchThrow();
        } else {
            // Comes before the damage, which may remove the target whose height places the sparks.
            SpawnHitEffects(t->transform().position());
            // The damage style picks both the power used and the damage flag, so the two must
            // change together.
            const bool inner = u->attributes && u->attributes->damageStyle == DamageStyle::NeiGong;
            const int amount = inner ? u->attributes->GetInnerPower() : u->GetAttack();
            t->DealDamage(u, amount, inner ? DamageFlags::NeiGong : DamageFlags::WaiGong,
                          AttackDistance::Short, nullptr, nullptr);
        }
    }
    // A target still in range keeps the fight going; one that left got its last blow.
    if (!lost) return;
    Stop();
}

void AttackState::Stop() {
    target.reset();
    lostTarget.reset();
    if (FSM* m = fsm.get()) m->EndState<AttackState>();
    PlayRestAction();
}

void AttackState::PlayRestAction() {
    Unit* u = unit.get();
    if (!u) return;
    u->PlayAction(IsBattleUnit() ? ActionType::Idle : ActionType::Walk);
}

// Only marks the target; the fight goes on until the next Strike. Other units leaving the range
// are ignored.
void AttackState::NoteTargetLeft(Unit* leaving) {
    if (leaving && target.get() == leaving) lostTarget = leaving;
}

void AttackState::LaunchThrow() {
    Unit* u = unit.get();
    if (!u || !u->throwPrefab) return;
    eng::Object* o = u->scene().Instantiate(u->throwPrefab.name);
    Throw* thrown = o->GetComponent<Throw>();
    if (!thrown) {
        // The new object is destroyed before the exception, so a template without a Throw leaves
        // nothing behind in the scene.
        u->scene().Destroy(o);
        throw std::logic_error("throw template '" + u->throwPrefab.name + "' of unit '" +
                               u->name() + "' has no Throw component");
    }
    thrown->Launch(u, nullptr, target.get(), true);
}

void AttackState::SpawnHitEffects(eng::Vec3 at) {
    Unit* u = unit.get();
    Unit* t = target.get();
    if (!u) return;
    eng::Scene& scene = u->scene();
    BattleController* battle = BattleController::instance;
    // The delay runs on the battle controller, not on the unit, so it outlasts the attacker. With
    // no battle the scene's own delayed destroy does the job.
    auto removeLater = [&](eng::Object* fx) {
        if (battle)
            battle->StartRoutine(RemoveAfterDelay(fx));
        else
            scene.Destroy(fx, kHitEffectLife);
    };
    if (u->qhAtkSkillType == SkillKind::JuDun) {
        TemplateLibrary& library = TemplateLibrary::Get();
        eng::Object* fx = scene.Instantiate(library.GetEffect(kShieldBlowEffect).name);
        library.PlayAudio(kShieldBlowAudio);
        fx->transform().SetPosition(at + eng::Vec3{0, t ? HalfHeightOf(*t, 5) : 5, 0});
        removeLater(fx);
    }
    if (u->atkEffectPrefab) {
        eng::Object* fx = scene.Instantiate(u->atkEffectPrefab.name);
        fx->transform().SetPosition(at + eng::Vec3{0, t ? HalfHeightOf(*t, 0) : 0, 0});
        removeLater(fx);
        eng::Vec3 s = fx->transform().localScale();
        // Keeps the effect's direction for a target to the right and mirrors it otherwise: a scale
        // of 2 becomes -2.
        s.x *= at.x > u->transform().position().x ? 1.0f : -1.0f;
        fx->transform().SetLocalScale(s);
    }
}

eng::Routine AttackState::RemoveAfterDelay(eng::Handle<eng::Object> effect) {
    co_await eng::WaitSeconds(kHitEffectLife);
    // The effect may already be gone after the wait, hence the handle.
    if (eng::Object* fx = effect.get()) fx->scene().Destroy(fx);
}
