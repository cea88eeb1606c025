#pragma once
// A unit carried up around a tornado until the tornado lets it go (or is gone).
#include <memory>

#include "combat/states/controlled_state.hpp"
#include "combat/states/spiral_driver.hpp"

class BaseEntity;

class SpiralState : public ControlledState {
  public:
    using ControlledState::ControlledState;

    std::unique_ptr<SpiralDriver> driver;

    void Start(BaseEntity* src);
    void Exit() override;
    void Update() override;
};
