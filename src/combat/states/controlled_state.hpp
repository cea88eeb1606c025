#pragma once
// The states other entities force on a unit (frozen, stunned, thrown, knocked away, pulled).
// While one runs the unit neither walks, attacks nor casts.
#include "combat/states/unit_state.hpp"

class ControlledState : public UnitState {
  public:
    using UnitState::UnitState;

    void Exit() override {}
    void Update() override {}
    // Spare hooks for kinds that pause and resume their hold; nothing calls them.
    virtual void Pause() {}
    virtual void Resume() {}
};
