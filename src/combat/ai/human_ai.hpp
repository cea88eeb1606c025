#pragma once
// The brain of a computer-controlled unit: it keeps one target to chase and cast at. A unit
// that is hit with no target turns on whoever hit it.
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class CoverPointManager;
class FSM;
class Unit;

// How a unit's brain behaves; set on its template. Only Alert differs: the others chase.
enum class AIType { None = 0, Track = 1, Guard = 2, Patrol = 3, Rest = 4, Alert = 5 };

// Where a watchful unit stands in its watch.
enum class AlertState {
    // Fighting, or an ordinary unit.
    None = 0,
    // Walking back to a cover point.
    GoAlertPos = 1,
    // Named, but nothing enters it.
    Pursuit = 2,
    // An enemy is in the alert range and the notice delay runs.
    Notice = 3,
    // Waiting on a cover point.
    Observe = 4,
};

class HumanAI : public eng::Component {
  public:
    // Seconds between two decisions, and how long an enemy must stay in sight before a
    // watchful unit goes for it.
    static constexpr float kThinkInterval = 0.2f;
    static constexpr float kNoticeDelay = 3.0f;
    // A watchful unit that is hit fights back above this share of its hit points, and pulls
    // back to cover below the other.
    static constexpr float kEngageHpRatio = 0.6f;
    static constexpr float kRetreatHpRatio = 0.4f;

    // Seconds since the last decision.
    float thinkTimer = 0;
    float thinkInterval = kThinkInterval;
    // The unit this brain steers; found on the same object.
    eng::Handle<Unit> human;
    // Copies of the last attacker and of the watch state, refreshed every frame for a look.
    eng::Handle<Unit> testTarget;
    AlertState testAi = AlertState::None;
    eng::Handle<FSM> fsm;
    AIType aiType = AIType::None;
    // The unit it moves toward and casts at; none while it has nobody to fight.
    eng::Handle<Unit> target;
    AlertState alertState = AlertState::None;
    // Where a retreating unit walks to: below its new cover point.
    eng::Vec2 retreatPoint{};
    // Whom a watchful unit left its point for; none while it watches or pulls back.
    eng::Handle<Unit> engagedEnemy;
    // The enemy whose notice delay runs.
    eng::Handle<Unit> noticedEnemy;
    eng::RoutineHandle noticeRoutine;

    // Takes `unit` as the target when there is none (or the old one is gone), unless the unit
    // is held back (retreating, caught in a vortex). An existing target is never replaced, and
    // a unit is never its own target.
    void SetTargetIfNone(Unit* unit);
    // A unit came into, or left, the alert range.
    void OnAlertEnter(Unit* unit);
    void OnAlertExit(Unit* unit);
    // A watching unit looks at whoever already stands in its alert range, as if they had
    // just come in: the range tells only of arrivals, and a foe that came while the unit was
    // busy, or stood there when the range was stretched over it, would go unseen for good.
    void LookAround();
    // Where a flyer hovers to strike the target: above it, beside it within its attack box,
    // more often on the right.
    static eng::Vec3 GetApproachPoint(const Unit& self, const Unit& target);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    static CoverPointManager* Cover();
    // Leaves the notice state's delay behind, however the state is left.
    void StopNotice();
    static eng::Routine NoticeDelay(eng::Handle<HumanAI> self);
};
