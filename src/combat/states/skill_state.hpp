#pragma once
// A unit casting an active skill that takes it over: alone in the state list, it steps the
// skill every frame until the skill stops. Skills that run beside walking and attacking pass
// through here only to start.
#include <memory>

#include "combat/states/unit_state.hpp"

class ActiveSkill;

class SkillState : public UnitState {
  public:
    using UnitState::UnitState;

    // The skill of the last cast that started; kept after the cast.
    std::shared_ptr<ActiveSkill> skill;

    // Begins the skill's cast; false when the skill refuses.
    bool Start(const std::shared_ptr<ActiveSkill>& castSkill, Unit* target);
    // Asks the skill to end its cast; a skill that holds the unit leaves the state quietly
    // (without the exit step).
    void Stop();

    void Exit() override;
    void Update() override;
};
