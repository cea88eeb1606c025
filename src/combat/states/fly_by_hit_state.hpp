#pragma once
// A unit flung away by a hit, spinning, until it has lain still long enough.
#include "combat/states/controlled_state.hpp"

class BaseEntity;

class FlyByHitState : public ControlledState {
  public:
    using ControlledState::ControlledState;

    // Seconds during which the unit barely moved up or down, over the whole flight.
    float restTime = 0;

    static constexpr float kRestToEnd = 2;

    void Start(BaseEntity* src, float powerX, float powerY);
    void Update() override;
};
