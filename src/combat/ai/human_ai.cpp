/*
 * Decides for a unit whom to go for, when to pull back, and when to walk or cast. An alert unit
 * goes from Observe to Notice when an enemy is in its alert box, to None when it engages, and to
 * GoAlertPos when it is badly hurt and gets a point to retreat to; once settled there it observes
 * again. Alert events and LookAround start the notice, and the delay routine or an attack ends it.
 * Update handles the retreat and the watching first and reaches the timed thinking only when
 * neither holds the unit back. CoverPointManager owns the points and may refuse to let a unit
 * leave.
 */
#include "combat/ai/human_ai.hpp"

#include <cmath>

#include "battle/battle_controller.hpp"
#include "combat/ai/cover_point_manager.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/walk_state.hpp"
#include "core/game_util.hpp"
#include "core/unit.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "skills/active_skill.hpp"

JIANGHU_COMPONENT(HumanAI);

namespace {

float HpRatio(Unit& u) {
    return u.attributes ? u.attributes->GetHpRatio() : 0.0f;
}

// The handle can still be live when the unit is already marked as destroyed, so both are tested.
bool Gone(const eng::Handle<Unit>& h) {
    Unit* u = h.get();
    return !u || u->isDestroy;
}

}  // namespace

CoverPointManager* HumanAI::Cover() {
    BattleController* battle = BattleController::instance;
    return battle ? battle->coverManager.get() : nullptr;
}

void HumanAI::Read(eng::FieldReader& f) {
    f.Field("aiType", aiType);
}

void HumanAI::Start() {
    human = GetComponent<Unit>();
    fsm = GetComponent<FSM>();
    thinkInterval = kThinkInterval;
    // Must be set before the LookAround below, which does nothing in another state.
    if (aiType == AIType::Alert) alertState = AlertState::Observe;
    if (BattleController* battle = BattleController::instance)
        SetTargetIfNone(battle->btlUnit.get());
    LookAround();
}

void HumanAI::Awake() {
    if (!human) human = GetComponent<Unit>();
}

// A target once set is kept until its unit is gone; the hurt branch of Update replaces it by
// writing the field directly.
void HumanAI::SetTargetIfNone(Unit* unit) {
    Unit* self = human.get();
    // Never itself: the battle unit's own brain would chase its own feet and cast at itself.
    if (target || !self || self->isIgnore || unit == self) return;
    target = unit;
}

// One enemy is noticed at a time: during Notice others are ignored, and a later LookAround can
// pick them up.
void HumanAI::OnAlertEnter(Unit* unit) {
    Unit* self = human.get();
    if (!self || !unit || alertState != AlertState::Observe) return;
    if (!GameUtil::IsValidEnemyTarget(*self, unit)) return;
    alertState = AlertState::Notice;
    noticedEnemy = unit;
    noticeRoutine = StartRoutine(NoticeDelay(this));
}

void HumanAI::OnAlertExit(Unit* unit) {
    if (!unit || alertState != AlertState::Notice || noticedEnemy.get() != unit) return;
    noticedEnemy.reset();
    alertState = AlertState::Observe;
    // The old wait must be stopped before LookAround, which may start a new one in the same field.
    StopNotice();
    LookAround();
}

// Picks up an enemy that already stands in the alert box when the unit begins to watch, since its
// entry may have been ignored in another state.
void HumanAI::LookAround() {
    Unit* self = human.get();
    if (!self || alertState != AlertState::Observe) return;
    eng::Object* alert = self->object().FindChild(Unit::kAlertChild);
    eng::BoxCollider* box = alert ? alert->GetComponent<eng::BoxCollider>() : nullptr;
    if (!box || !alert->activeInHierarchy()) return;
    const eng::Bounds range = box->bounds();
    for (eng::Collider* c : eng::PhysicsWorld::Of(scene()).OverlapBoxAll(
             range.center(), range.size(), 0, eng::PhysicsWorld::kAllLayers, true)) {
        Unit* u = c->object().GetComponent<Unit>();
        if (!u || u == self || !GameUtil::IsValidEnemyTarget(*self, u)) continue;
        OnAlertEnter(u);
        return;
    }
}

void HumanAI::StopNotice() {
    if (noticeRoutine) StopRoutine(noticeRoutine);
    noticeRoutine = {};
}

eng::Routine HumanAI::NoticeDelay(eng::Handle<HumanAI> self) {
    co_await eng::WaitSeconds(kNoticeDelay);
    HumanAI* ai = self.get();
    if (!ai) co_return;
    // Cleared before the LookAround below, which may store a new wait here.
    ai->noticeRoutine = {};
    Unit* u = ai->human.get();
    if (!u || ai->alertState != AlertState::Notice) co_return;
    // The enemy that was noticed is gone: there is nobody to go for, so the unit watches on.
    if (Gone(ai->noticedEnemy)) {
        ai->noticedEnemy.reset();
        ai->alertState = AlertState::Observe;
        ai->LookAround();
        co_return;
    }
    CoverPointManager* cover = Cover();
    // TryEngage comes last because it acts as well as answers: it plays the call-out and frees the
    // point. If it refuses, the unit stays in Notice until the enemy leaves the box or Update
    // engages it.
    if (!cover || !cover->HasAssignment(*u) || cover->TryEngage(*u)) {
        ai->alertState = AlertState::None;
        ai->engagedEnemy = ai->noticedEnemy;
        ai->noticedEnemy.reset();
    }
}

eng::Vec3 HumanAI::GetApproachPoint(const Unit& self, const Unit& target) {
    float w = 0, h = 0;
    if (eng::BoxCollider* box = self.atkCollider.get()) {
        w = box->width() / 2;
        h = box->height() / 2;
    }
    float dx, dy;
    if (eng::Random::Range(0, 10) <= 5) {
        dx = eng::Random::Range(0.5f * w, w);
        dy = eng::Random::Range(0.25f * h, 0.5f * h);
    } else {
        dx = eng::Random::Range(-w, -0.5f * w);
        dy = eng::Random::Range(0.25f * h, 0.7f * h);
    }
    const eng::Vec3 t = target.transform().position();
    return {t.x + dx, t.y + dy, t.z};
}

void HumanAI::Update() {
    Unit* u = human.get();
    FSM* machine = fsm.get();
    if (!u || !machine) return;
    testTarget = u->targetTmp;
    testAi = alertState;
    CoverPointManager* cover = Cover();

    if (alertState == AlertState::GoAlertPos) {
        const eng::Vec3 at = u->transform().position();
        const float dx = at.x - retreatPoint.x, dy = at.y - retreatPoint.y;
        // A walk ends within its reach of the point, which may be farther than 1: that counts
        // as there, or the unit would stand short of its point for good.
        const bool arrived =
            std::sqrt(dx * dx + dy * dy) < 1 ||
            (std::fabs(dx) < WalkState::kReachX && std::fabs(dy) < WalkState::kReachY &&
             !machine->HasActiveState<WalkState>());
        if (!arrived) {
            // Tells a walk that cannot be made from a unit that is only busy: the point is given
            // up only if the unit was free to act before the request and is still free and not
            // walking after it.
            const bool couldWalk = machine->CanAct() && !machine->HasActiveState<WalkState>();
            machine->WalkTo({retreatPoint.x, retreatPoint.y, 0});
            // No walk leads there (no ground under the point, or no way from here): asking
            // again every frame would hold the unit in its retreat for good. It gives the
            // point up and settles where it stands, as on arrival.
            if (couldWalk && machine->CanAct() && !machine->HasActiveState<WalkState>() && cover &&
                cover->HasAssignment(*u)) {
                cover->ReleasePoint(*u);
                cover->SettleUnit(*u);
                engagedEnemy.reset();
                alertState = AlertState::Observe;
                LookAround();
            }
        } else if (cover && cover->HasAssignment(*u)) {
            cover->SettleUnit(*u);
            engagedEnemy.reset();
            alertState = AlertState::Observe;
            LookAround();
        }
    } else if (alertState == AlertState::Notice || alertState == AlertState::Observe) {
        // Hurt while watching: fight back while still fresh, if the point lets the unit go.
        if (u->targetTmp && HpRatio(*u) > kEngageHpRatio &&
            (!cover || !cover->HasAssignment(*u) || cover->TryEngage(*u))) {
            engagedEnemy = u->targetTmp;
            target = u->targetTmp;
            noticedEnemy.reset();
            StopNotice();
            alertState = AlertState::None;
        }
        // A watching unit does not think; one that has just engaged starts on the next frame.
        return;
    }

    if (aiType == AIType::Alert) {
        // Empty during a retreat and after settling, so an alert unit does not chase or cast then.
        if (!engagedEnemy) return;
        if (HpRatio(*u) < kRetreatHpRatio) {
            const bool assigned = cover && cover->HasAssignment(*u);
            if (!assigned) {
                engagedEnemy.reset();
            } else if (std::optional<eng::Vec2> point = cover->TakeRetreatPoint(*u)) {
                // Clearing this also keeps the next frame from taking a second point.
                engagedEnemy.reset();
                retreatPoint = *point;
                alertState = AlertState::GoAlertPos;
            }
            // With every point taken there is nowhere to pull back to: the unit fights on.
        }
    }

    if (thinkTimer < thinkInterval) {
        thinkTimer += eng::Time::deltaTime;
        return;
    }
    Unit* t = target.get();
    if (!t || t == u || t->IsDead()) return;
    // Reset only once there is a living target, so a unit without one looks again every frame and
    // acts as soon as it has one.
    thinkTimer = 0;

    // A flyer heads for a spot beside its target in any state; a unit on foot is sent only when
    // idle or already walking, so other states are left to finish.
    if (u->isFly) {
        machine->WalkTo(GetApproachPoint(*u, *t));
    } else if (machine->HasNoState() || machine->HasState<WalkState>()) {
        machine->WalkTo(t->GetGroundPoint());
    }
    if (!u->actSkills.empty()) {
        // The copied pointer keeps the skill alive through the cast even if the unit's list
        // changes meanwhile.
        const std::shared_ptr<ActiveSkill> skill = u->actSkills.front();
        if (skill && skill->aiCanCast) machine->TryCastSkill(skill, t);
    }
}
