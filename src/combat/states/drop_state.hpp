#pragma once
// A unit falling until it lands; a high fall hurts.
#include "combat/states/controlled_state.hpp"

class DropState : public ControlledState {
  public:
    using ControlledState::ControlledState;

    float startY = 0;

    void Start();
};
