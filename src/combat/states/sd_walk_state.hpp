#pragma once
// The battle unit walking left or right while the player holds a direction.
#include "combat/states/unit_state.hpp"

class SDWalkState : public UnitState {
  public:
    using UnitState::UnitState;

    // Seconds since the last footstep puff.
    float stepTimer = 0;
    bool left = true;

    void Start(bool walkLeft);

    void Exit() override;
    void Update() override;
};
