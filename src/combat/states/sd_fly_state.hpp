#pragma once
// The battle unit's own jump: up, a drift to either side, and down.
#include "combat/states/unit_state.hpp"

class SDFlyState : public UnitState {
  public:
    using UnitState::UnitState;

    // 0 no drift, 1 left, 2 right.
    int driftDir = 0;
    bool falling = false;
    float apexY = 0;
    float shakeTime = 0;

    void Jump();
    void SetFacing(bool left);

    void Exit() override {}
    void Update() override {}
};
