#pragma once
// A jump along an arc onto another map place, when a walk cannot go on foot.
#include "combat/states/unit_state.hpp"
#include "core/jump.hpp"

class MapPlace;

class FlyState : public UnitState {
  public:
    FlyState(Unit& owner, FSM& machine);

    ::Jump mover;

    // The arc's height and its time (before the unit's move speed hastens it).
    static constexpr float kArcHeight = 5;
    static constexpr float kArcTime = 1;

    void Jump(MapPlace* place, bool isPct);
    // The mover's reports: 1 a step begins, 2 half its time passed, 0 landed.
    void OnJumpProgress(int status);

    void Exit() override;
    void Update() override {}
};
