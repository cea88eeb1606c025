#pragma once
// A stunned unit, with stars over its head, for a time.
#include "combat/states/controlled_state.hpp"

class DizzyState : public ControlledState {
  public:
    using ControlledState::ControlledState;

    // Seconds of stun left.
    float remaining = 0;
    float savedAnimSpeed = 0;

    void Start(float duration);
};
