/*
 * Runs a leap as a chain of tweens, each step started by the end of the one before: BeginCast
 * gathers candidates and starts the spin and the rise, the rise's end calls Dive, and the dive's
 * end calls OnLanded, which strikes and schedules the stop. The candidates found at the cast are
 * kept in targetsWithDistance and used again at the top of the rise. Each step looks the caster up
 * afresh, since it may have gone in between.
 */
#include "skills/active/leap_slam_skill.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/states/fsm.hpp"
#include "core/action_type.hpp"
#include "core/attack_distance.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/numeric.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/sprite_renderer.hpp"

LeapSlamSkill::LeapSlamSkill() {
    usesEnergy = false;
    cooldownTime = 6;
    cooldownLeft = 6;
}

bool LeapSlamSkill::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    SearchTargetsWithDistance(kSearchRadius);
    landingPoint = {0, 0};
    // Refused before any tween starts, so nothing has to be undone.
    if (targetsWithDistance.empty()) return false;
    // The callbacks hold the skill weakly: a tween does not keep it alive, and a step that comes
    // after its end does nothing.
    std::weak_ptr<Skill> weak = weak_from_this();
    // The tweens are bound to the caster's objects, so they die with it.
    if (eng::SpriteRenderer* figure = caster->sprite.get()) {
        // Five turns of 0.3 s take 1.5 s, the same as the 1 s rise and the 0.5 s dive together.
        eng::Tweens::Value(&figure->object(), 0, 360, kSpinTime,
                           [weak](float a) {
                               if (auto s = std::dynamic_pointer_cast<LeapSlamSkill>(weak.lock()))
                                   s->SpinStep(a);
                           })
            .SetEase(eng::Ease::Linear)
            .SetLoops(kSpinTurns, eng::LoopType::Restart)
            .OnComplete([weak] {
                if (auto s = std::dynamic_pointer_cast<LeapSlamSkill>(weak.lock())) s->SpinDone();
            });
    }
    eng::Tweens::MoveBy(&caster->object(), {0, kRise, 0}, kRiseTime)
        .SetEase(eng::Ease::InQuad)
        .OnComplete([weak] {
            if (auto s = std::dynamic_pointer_cast<LeapSlamSkill>(weak.lock())) s->Dive();
        });
    eng::Audio::Play("whoosh", 0.5f);
    return true;
}

void LeapSlamSkill::SpinStep(float angle) {
    if (Unit* caster = owner.get())
        if (eng::SpriteRenderer* figure = caster->sprite.get())
            figure->object().transform().SetRotation(angle);
}

// Sets the figure upright again, whatever angle the last step left.
void LeapSlamSkill::SpinDone() {
    if (Unit* caster = owner.get())
        if (eng::SpriteRenderer* figure = caster->sprite.get())
            figure->object().transform().SetLocalRotation(0);
}

void LeapSlamSkill::Dive() {
    Unit* caster = owner.get();
    if (!caster) return;
    const eng::Vec3 from = caster->transform().position();
    // The nearest of the cast's candidates that is still a fair target.
    std::vector<BtuDis> sorted = targetsWithDistance;
    // Ordered by the distances measured at the cast, not by where the units stand now; equal
    // distances keep the order of the search.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const BtuDis& a, const BtuDis& b) { return a.distance < b.distance; });
    Unit* nearest = nullptr;
    for (const BtuDis& c : sorted)
        if (Unit* u = c.u.get(); u && GameUtil::IsValidEnemyTarget(*caster, u)) {
            nearest = u;
            break;
        }
    eng::Vec2 aim{from.x, from.y};
    if (nearest) {
        const eng::Vec3 p = nearest->transform().position();
        // An enemy straight below counts as being on the right. With the boss at x 10 and the
        // enemy at x 4, side is -1 and a boss that is not idle aims at 4 - 5 = -1.
        const float side = p.x < from.x ? -1.0f : 1.0f;
        aim = {p.x, p.y};
        FSM* machine = caster->GetFSM();
        if (machine && !machine->IsIdle()) aim.x += side * kOvershoot;
    }
    // The aim itself stays the landing point when the ray finds no ground within 100 below it.
    landingPoint = aim;
    eng::RaycastHit hit = eng::PhysicsWorld::Of(caster->scene())
                              .RayCast(aim, {0, -1}, kRayLength, BalanceConfig::groundMask);
    if (hit) landingPoint = hit.point;
    std::weak_ptr<Skill> weak = weak_from_this();
    eng::Tweens::Move(&caster->object(), {landingPoint.x, landingPoint.y, 0}, kDiveTime)
        .SetEase(eng::Ease::InQuad)
        .OnComplete([weak] {
            if (auto s = std::dynamic_pointer_cast<LeapSlamSkill>(weak.lock())) s->OnLanded();
        });
}

// The caster comes as a handle, checked again after the wait, because a plain pointer could be
// stale by then.
eng::Routine LeapSlamSkill::StopAfterDelay(eng::Handle<Unit> caster, float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (Unit* u = caster.get())
        if (FSM* m = u->GetFSM()) m->StopSkill();
}

void LeapSlamSkill::OnLanded() {
    Unit* caster = owner.get();
    if (!caster) return;
    // On the caster: the stop dies with it.
    caster->StartRoutine(StopAfterDelay(caster, kStopDelay));
    if (eng::Animator* a = caster->animator.get()) a->SetSpeed(kLandedAnimSpeed);
    caster->PlayAction(ActionType::Spell, true);
    SpawnTimedEffect(caster, TemplateLibrary::Get().GetEffect(kSlamEffect), kSlamScale, kSlamScale,
                     kSlamLife);
    eng::Audio::Play(kSound, 0.7f);
    std::vector<eng::Handle<Unit>>* side = PlayerRegistry::GetInstance().GetEnemyUnits(*caster);
    if (!side) return;
    // A copy, since a hit may change the side's list while the loop runs.
    const std::vector<eng::Handle<Unit>> enemies = *side;
    const eng::Vec3 at = caster->transform().position();
    for (const eng::Handle<Unit>& h : enemies) {
        // Looked up again for each enemy: an earlier hit in this loop may have removed the caster.
        caster = owner.get();
        Unit* u = h.get();
        if (!caster || !u || !GameUtil::IsValidEnemyTarget(*caster, u)) continue;
        const eng::Vec3 p = u->transform().position();
        // A box test, 16 to the side and 10 up or down, with the edges themselves outside.
        if (std::fabs(p.x - at.x) >= kReachX || std::fabs(p.y - at.y) >= kReachY) continue;
        // Half the distance, never below 1, so nobody within 2 units gets more than the full
        // effect. An enemy 6 across and 8 up is 10 away, so d is 5: it is flung with 14 and 40,
        // and an attack of 50 deals 200 / 5 = 40.
        const float d = std::max(1.0f, 0.5f * std::hypot(p.x - at.x, p.y - at.y));
        if (FSM* m = u->GetFSM()) m->EnterFlyByHitState(caster, 20 / d + 10, 100 / d + 20);
        const int amount = eng::ToInt(static_cast<float>(caster->GetAttack() * 4) / d);
        u->DealDamage(caster, amount, DamageFlags::WaiGong, AttackDistance::Short, this, nullptr);
    }
}
