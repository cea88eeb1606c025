#pragma once
// A unit hitting one target again and again until the target is gone. The attack action plays
// on a countdown from the unit's attack speed and the blow lands at the animation's strike
// frame; units that hurt by touch strike straight from the countdown. A unit with a throw
// template throws at the target instead of striking it.
#include "combat/states/unit_state.hpp"
#include "core/action_type.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"

namespace eng {
class Object;
}

class AttackState : public UnitState {
  public:
    using UnitState::UnitState;

    eng::Handle<Unit> target;
    ActionType action = ActionType::Attack;
    // Seconds between attacks, from the attack speed.
    float interval = 2;
    // Countdown to the next attack; kept between uses of the state.
    float timer = 0;
    // The target after it walked out of the attack range: it gets one last blow within reach.
    eng::Handle<Unit> lostTarget;

    // Seconds between two attacks at that attack speed: 2 s at 0, never below 0.2 s.
    static float IntervalFor(int attackSpeed);

    void Start(Unit* newTarget);
    void Strike();
    void Stop();
    // Walk for computer units, Idle for the battle unit.
    void PlayRestAction();
    void NoteTargetLeft(Unit* leaving);
    void LaunchThrow();
    void SpawnHitEffects(eng::Vec3 at);
    // Hit sparks go after a short while, even when their unit is gone first.
    static eng::Routine RemoveAfterDelay(eng::Handle<eng::Object> effect);

    void Exit() override {}
    void Update() override;

  private:
    bool IsBattleUnit() const;
};
