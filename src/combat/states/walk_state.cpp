/*
 * Walks a unit to a map point. Start finds the ground and place under the point, BuildPath lists
 * the places to cross, and NextLeg takes them one at a time, choosing to walk on, to jump, or to
 * walk to an edge first. UpdateGround moves toward the current leg target and calls NextLeg on
 * reaching it; an empty path ends the state. Flyers use only the target point and UpdateFlying.
 */
#include "combat/states/walk_state.hpp"

#include <cmath>

#include "battle/battle_controller.hpp"
#include "battle/world/map_place.hpp"
#include "combat/states/fsm.hpp"
#include "core/balance_config.hpp"
#include "core/unit.hpp"
#include "engine/animation/animator.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/core/time.hpp"

namespace {

float MoveSpeed(const Unit& u) {
    return u.attributes ? static_cast<float>(u.attributes->GetMoveSpeed()) : 0.0f;
}

// Appends the places of `list` from index a to index b, both included, stepping toward b.
template <class List>
void AppendRun(std::deque<MapPlace*>& path, const List& list, int a, int b) {
    // A run from 3 to 1 appends 3, 2, 1, and equal ends append that one place. Indices outside the
    // list are skipped.
    const int step = b >= a ? 1 : -1;
    for (int i = a;; i += step) {
        if (i >= 0 && i < static_cast<int>(list.size())) path.push_back(list[std::size_t(i)].get());
        if (i == b) break;
    }
}

eng::Vec3 OnGround(eng::Vec2 p) {
    return {p.x, p.y, 0};
}

}  // namespace

bool WalkState::Start(eng::Vec3 point) {
    Unit* u = unit.get();
    FSM* m = fsm.get();
    BattleController* battle = BattleController::instance;
    if (!u || !m) return false;
    if (u->isFly) {
        flyTarget = point;
        return true;
    }
    edgeWalk = false;
    // For a point at height 10 the ray runs from 13 down to 8, so the point may lie a little under
    // or over the ground.
    eng::RaycastHit hit = eng::PhysicsWorld::Of(u->scene())
                              .RayCast({point.x, point.y + kProbeRise}, {0, -1}, kProbeLength,
                                       BalanceConfig::groundMask);
    if (!hit || !battle) return false;
    auto found = battle->placeMap.find(hit.object);
    if (found == battle->placeMap.end() || !found->second) return false;
    destPoint = hit.point;
    legTarget = OnGround(destPoint);
    destPlace = found->second;
    // The state object is reused, so places left from an earlier walk must go before a same-place
    // walk, which builds no path of its own.
    path.clear();

    m->PlayWalkAction();
    // A move speed of 60 plays the animation at 0.3 + 0.7 = 1.0, plus the unit's own addition.
    if (eng::Animator* a = u->animator.get()) a->SetSpeed(MoveSpeed(*u) / 200 + 0.7f + u->walkAdd);
    stateId = StateId::Walk;
    startPlace = u->FindPlaceBelow();
    // One leg is enough here: when it is done, NextLeg finds the path empty and ends the state.
    if (startPlace == destPlace) {
        legTarget = OnGround(destPoint);
        return true;
    }
    if (!startPlace) return false;
    BuildPath();
    NextLeg();
    return true;
}

void WalkState::BuildPath() {
    path.clear();
    BattleController* battle = BattleController::instance;
    MapPlace* s = startPlace;
    MapPlace* d = destPlace;
    if (!battle || !s || !d) return;
    const auto& top = battle->plcInfoList;
    if (d->parent) {
        if (s->parent == d->parent) {
            AppendRun(path, d->parent->subPlaces, s->index, d->index);
        } else if (s->parent) {
            // Sub-place 0 is where a chain joins the top level. Going from sub-place 2 of top
            // place 4 to sub-place 1 of top place 6 gives 2, 1, 0, then top places 4, 5, 6, then
            // 0, 1.
            AppendRun(path, s->parent->subPlaces, s->index, 0);
            AppendRun(path, top, s->parent->index, d->parent->index);
            AppendRun(path, d->parent->subPlaces, 0, d->index);
        } else {
            AppendRun(path, top, s->index, d->parent->index);
            AppendRun(path, d->parent->subPlaces, 0, d->index);
        }
    } else if (s->parent) {
        AppendRun(path, s->parent->subPlaces, s->index, 0);
        AppendRun(path, top, s->parent->index, d->index);
    } else {
        AppendRun(path, top, s->index, d->index);
    }
}

void WalkState::NextLeg() {
    Unit* u = unit.get();
    FSM* m = fsm.get();
    if (!u || !m) return;
    if (path.empty()) {
        m->EndState<WalkState>();
        return;
    }
    MapPlace* taken = path.front();
    path.pop_front();
    const eng::Vec3 at = u->transform().position();
    if (taken == destPlace) {
        legTarget = OnGround(destPoint);
    } else {
        // The unit stands on its start place already: head for the next one.
        if (taken == startPlace && !path.empty()) {
            taken = path.front();
            path.pop_front();
        }
        legTarget = OnGround(taken->GetEndPointNear(at.x, at.y));
    }

    MapPlace* current = u->FindPlaceBelow();
    // Over no place there is no gap to measure, so the unit keeps heading for the leg target set
    // above.
    if (!current) return;
    if (taken->IsWithinGap(*current, kStepGap, kStepGap)) {
        if (path.empty()) {
            legTarget = OnGround(taken->GetEndPointFor(at.x, at.y));
        } else {
            MapPlace* next = path.front();
            // The place after the taken one picks the end to walk to: GetEndPointFor if the taken
            // place is above it, touches it, or is above its near edge while it shares no x range
            // with the current place; otherwise GetEndPointNear.
            const bool farEnd = taken->IsAbove(*next) ||
                                taken->IsWithinGap(*next, kStepGap, kStepGap) ||
                                (current->IsDisjointX(*next) && taken->IsAboveNearEdge(*next));
            legTarget = OnGround(farEnd ? taken->GetEndPointFor(at.x, at.y)
                                        : taken->GetEndPointNear(at.x, at.y));
        }
        m->PlayWalkAction();
        return;
    }
    // A landing 6 across is jumped at once. One 20 across is jumped only if the place can be
    // reached upward from here or the unit has already walked to the edge.
    if (std::fabs(legTarget.x - at.x) < kJumpReach || current->CanReachUp(*taken) || edgeWalk) {
        // The jump clears the walk; whoever sent the unit sends it on after it lands.
        const bool toRandomPoint = edgeWalk;
        edgeWalk = false;
        m->Jump(taken, toRandomPoint);
        return;
    }
    // Too far to jump from here: first walk to the edge of this place, then jump.
    legTarget = OnGround(current->ClampPoint(legTarget.x, legTarget.y));
    // With the place back at the front, the next call takes it again, and the flag then forces the
    // jump if the places still do not touch. Without the flag the unit could be sent to the same
    // edge again and again.
    edgeWalk = true;
    path.push_front(taken);
}

void WalkState::Update() {
    Unit* u = unit.get();
    if (!u) return;
    if (u->isFly)
        UpdateFlying(*u);
    else
        UpdateGround(*u);
}

void WalkState::UpdateGround(Unit& u) {
    if (stepTimer > kStepEffectInterval) {
        stepTimer = 0;
        u.PlayWalkEffect();
    }
    stepTimer += eng::Time::deltaTime;
    const eng::Vec3 at = u.transform().position();
    if (std::fabs(legTarget.x - at.x) < kReachX && std::fabs(legTarget.y - at.y) < kReachY) {
        NextLeg();
        return;
    }
    const bool left = legTarget.x < at.x;
    u.SetFaceLeft(left);
    // Only across: the height is the physics' business.
    const float step = MoveSpeed(u) / 10 * eng::Time::deltaTime;
    u.transform().SetPosition({at.x + (left ? -step : step), at.y, at.z});
}

void WalkState::UpdateFlying(Unit& u) {
    // Across and up only: the depth is the unit's drawing order, which its tick keeps at its
    // height, so chasing the point's depth would never settle.
    const eng::Vec3 at = u.transform().position();
    const eng::Vec2 d = flyTarget.xy() - at.xy();
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Standing exactly on the target gives a zero direction instead of a division by zero.
    const eng::Vec2 dir = length > 0.00001f ? d * (1.0f / length) : eng::Vec2{};
    const eng::Vec2 step = dir * (MoveSpeed(u) / 10 * eng::Time::deltaTime);
    const eng::Vec3 now{at.x + step.x, at.y + step.y, at.z};
    u.transform().SetPosition(now);
    u.SetFaceLeft(flyTarget.x < now.x);
    const float dx = flyTarget.x - now.x, dy = flyTarget.y - now.y;
    if (std::sqrt(dx * dx + dy * dy) < 1)
        if (FSM* m = fsm.get()) m->EndState<WalkState>();
}
