/*
 * Hands out a set of points to units, keeping a list of free points and a list of records that say
 * which unit holds which point. A taken point leaves the free list and is noted in the unit's
 * record; it comes back when the unit engages, gives the point up, or is found fallen by the timed
 * pass. Update drives the spawning and that pass, while HumanAI asks for the engaging, the retreat
 * and the settling. Whoever puts a point back first checks that it is not already listed.
 */
#include "combat/ai/cover_point_manager.hpp"

#include <algorithm>
#include <cmath>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/balance_config.hpp"
#include "core/player_data.hpp"
#include "core/unit.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "skills/active_skill.hpp"

JIANGHU_COMPONENT(CoverPointManager);

CoverSlot::CoverSlot(Unit* unit, eng::Object* at) : occupant(unit), point(at) {}

namespace {

bool Contains(const std::vector<eng::Handle<eng::Object>>& points, const eng::Object* p) {
    return std::any_of(points.begin(), points.end(),
                       [p](const eng::Handle<eng::Object>& h) { return h.get() == p; });
}

// Points that were destroyed can hold nobody.
void PruneGone(std::vector<eng::Handle<eng::Object>>& points) {
    std::erase_if(points, [](const eng::Handle<eng::Object>& h) { return !h; });
}

}  // namespace

bool CoverPointManager::BattleStarted() {
    BattleController* battle = BattleController::instance;
    if (!battle) return false;
    eng::Object* units = battle->unitTr.get();
    return units && units->activeInHierarchy();
}

void CoverPointManager::Start() {
    freePoints.clear();
    for (eng::Object* child : object().children()) freePoints.push_back(child);
    spawnOffset = {0, -4, 0};
    // The scene may leave the controller's link empty: the battle has one manager, this one.
    if (BattleController* battle = BattleController::instance)
        if (!battle->coverManager) battle->coverManager = this;
}

void CoverPointManager::Update() {
    // The flag makes the opening batch come once, even if the unit container is switched off and
    // on again.
    if (!started && BattleStarted()) {
        started = true;
        for (int i = 0; i < kFirstSpawn; ++i) SpawnAtRandomPoint();
    }
    // Records are counted, not living units: a fallen one still counts until the release pass
    // drops its record. With 4 records left one more unit is sent, with 5 none. The opening units
    // count towards the limit too.
    if (started && PlayerData::GetInstance()->gameMode > kRefillDifficulty &&
        static_cast<int>(assignments.size()) <= kRefillBelowRecords && spawnCount < kMaxSpawns)
        SpawnAtRandomPoint();
    TickRelease(releaseTimer, freePoints, assignments);
}

void CoverPointManager::TickRelease(float& timer, std::vector<eng::Handle<eng::Object>>& freePoints,
                                    std::vector<CoverSlot>& assignments) {
    timer += eng::Time::deltaTime;
    if (timer <= 1) return;
    timer = 0;
    ReleaseFallen(freePoints, assignments);
}

void CoverPointManager::ReleaseFallen(std::vector<eng::Handle<eng::Object>>& freePoints,
                                      std::vector<CoverSlot>& assignments) {
    // Going from the back, an erased record does not shift the ones still to be visited.
    for (std::size_t i = assignments.size(); i-- > 0;) {
        Unit* u = assignments[i].occupant.get();
        if (u && !u->IsDead()) continue;
        eng::Object* p = assignments[i].point.get();
        if (p && !Contains(freePoints, p)) freePoints.push_back(p);
        assignments.erase(assignments.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

CoverSlot* CoverPointManager::FindSlot(const Unit& unit) {
    for (CoverSlot& s : assignments)
        if (s.occupant.get() == &unit) return &s;
    return nullptr;
}

const CoverSlot* CoverPointManager::FindSlot(const Unit& unit) const {
    for (const CoverSlot& s : assignments)
        if (s.occupant.get() == &unit) return &s;
    return nullptr;
}

bool CoverPointManager::HasAssignment(const Unit& unit) const {
    return FindSlot(unit) != nullptr;
}

bool CoverPointManager::HasFreePoint() const {
    // The list may still hold handles of destroyed points, so a list that is not empty is not
    // proof enough.
    return std::any_of(freePoints.begin(), freePoints.end(),
                       [](const eng::Handle<eng::Object>& h) { return static_cast<bool>(h); });
}

// A refusal changes nothing, so the caller may ask again later. A unit without a record gets its
// call-out and a true answer, with no point to free and no skill to cancel.
bool CoverPointManager::TryEngage(Unit& unit) {
    if (!unit.attributes || unit.attributes->GetHpRatio() <= 0.9f) return false;
    unit.PlayAction(ActionType::Spell2);
    if (CoverSlot* slot = FindSlot(unit)) {
        // The point goes back once; the record stays but no longer holds it.
        if (eng::Object* p = slot->point.get())
            if (!Contains(freePoints, p)) freePoints.push_back(p);
        slot->point.reset();
        StartRoutine(CancelSkillLater(&unit, kEngageCancelDelay));
    }
    return true;
}

void CoverPointManager::ReleasePoint(Unit& unit) {
    CoverSlot* slot = FindSlot(unit);
    if (!slot) return;
    if (eng::Object* p = slot->point.get())
        if (!Contains(freePoints, p)) freePoints.push_back(p);
    slot->point.reset();
}

eng::Routine CoverPointManager::CancelSkillLater(eng::Handle<Unit> unit, float seconds) {
    co_await eng::WaitSeconds(seconds);
    // The unit may be destroyed during the wait; its handle is then empty and nothing is
    // cancelled.
    if (Unit* u = unit.get())
        if (FSM* f = u->GetFSM()) f->CancelSkill();
}

std::optional<eng::Vec2> CoverPointManager::TakeRetreatPoint(Unit& unit) {
    PruneGone(freePoints);
    if (freePoints.empty()) return std::nullopt;
    // The integer Range leaves out its upper bound: with 3 points it draws 0, 1 or 2.
    const int i = eng::Random::Range(0, static_cast<int>(freePoints.size()));
    eng::Object* p = freePoints[static_cast<std::size_t>(i)].get();
    freePoints.erase(freePoints.begin() + i);
    // While this is set HumanAI::SetTargetIfNone takes no target; SettleUnit clears it.
    unit.isIgnore = true;
    if (CoverSlot* slot = FindSlot(unit)) slot->point = p;
    // The unit stands below its point: with the offset of -4 a point at (10, 6) gives (10, 2).
    const eng::Vec3 at = p->transform().position();
    return eng::Vec2{at.x + spawnOffset.x, at.y + spawnOffset.y};
}

void CoverPointManager::SpawnAtRandomPoint() {
    BattleController* battle = BattleController::instance;
    PruneGone(freePoints);
    if (!battle || freePoints.empty()) return;
    // Counted only once a point is certain, so a try without a free point uses up none of the
    // limit.
    spawnCount += 1;
    Unit* unit = battle->SpawnUnit(kUnitIndex);
    const int i = eng::Random::Range(0, static_cast<int>(freePoints.size()));
    eng::Object* p = freePoints[static_cast<std::size_t>(i)].get();
    unit->transform().SetPosition(p->transform().position() + spawnOffset);
    assignments.emplace_back(unit, p);
    freePoints.erase(freePoints.begin() + i);
    // Settling comes after the placing, because it measures the ground from where the unit stands.
    SettleUnit(*unit);
}

void CoverPointManager::SettleUnit(Unit& unit) {
    if (!unit.actSkills.empty())
        if (FSM* f = unit.GetFSM()) f->TryCastSkill(unit.actSkills.front(), &unit);
    unit.isIgnore = false;
    // A remembered attacker would make HumanAI::Update engage again as soon as the unit is back to
    // watching with enough hit points.
    unit.targetTmp.reset();

    eng::Object* alert = unit.object().FindChild(Unit::kAlertChild);
    eng::BoxCollider* box = alert ? alert->GetComponent<eng::BoxCollider>() : nullptr;
    if (!box) return;
    const eng::Vec3 at = unit.transform().position();
    eng::RaycastHit hit = eng::PhysicsWorld::Of(scene()).RayCast(at.xy(), {0, -1}, kGroundReach,
                                                                 BalanceConfig::groundMask);
    // With no ground in reach the box is measured from y = 0.
    const float groundY = hit ? hit.point.y : 0.0f;
    // The offset of half the height keeps the top edge at the box's origin while the bottom
    // reaches the ground: from y = 12 down to ground at 2 the height is 10 and the offset -5, so
    // the box spans 0 to -10.
    const float h = std::fabs(groundY - at.y);
    box->SetSize({box->width(), h});
    box->SetOffset({0, -h / 2});
}
