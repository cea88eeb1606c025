#pragma once
// A unit falling until it lands; a high fall hurts.
#include "combat/states/controlled_state.hpp"

class DropState : public ControlledState {
  public:
    using ControlledState::ControlledState;

    // The unit's height when the fall began.
    float startY = 0;

    void Start();
    void Update() override;
};
