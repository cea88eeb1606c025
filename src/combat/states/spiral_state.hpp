#pragma once
// A unit carried up around a tornado until the tornado lets it go.
#include "combat/states/controlled_state.hpp"

class BaseEntity;

class SpiralState : public ControlledState {
  public:
    using ControlledState::ControlledState;

    void Start(BaseEntity* src);
};
