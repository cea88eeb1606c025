#pragma once
// A unit held still in the air by a skill until the skill lets it go.
#include "combat/states/controlled_state.hpp"

class FreezeState : public ControlledState {
  public:
    using ControlledState::ControlledState;

    void Start();
    // Gravity and the terrain come back.
    void Exit() override;
};
