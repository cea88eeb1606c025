#pragma once
// A unit grabbed and thrown away by another: it falls on its side and is hurt on landing.
#include "combat/states/controlled_state.hpp"
#include "engine/core/lifetime.hpp"

class DiscardedState : public ControlledState {
  public:
    // The first unit that threw this one; a later throw does not replace it.
    eng::Handle<Unit> thrower;
    bool landed = false;

    DiscardedState(Unit& owner, FSM& machine, Unit* firstThrower);
    void Start();
};
