#pragma once
// A short knock sideways and up, away from the hitter; the heavier the unit, the sooner it
// is over.
#include "combat/states/controlled_state.hpp"

class BaseEntity;

class HitbackState : public ControlledState {
  public:
    using ControlledState::ControlledState;

    void Start(BaseEntity* src, float powerX, float powerY);
};
