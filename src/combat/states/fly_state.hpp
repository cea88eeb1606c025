#pragma once
// A jump along an arc onto another map place, when a walk cannot go on foot.
#include "combat/states/unit_state.hpp"

class MapPlace;

class FlyState : public UnitState {
  public:
    using UnitState::UnitState;

    void Jump(MapPlace* place, bool isPct);

    void Exit() override {}
    void Update() override {}
};
