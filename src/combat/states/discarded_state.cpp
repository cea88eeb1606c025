#include "combat/states/discarded_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

DiscardedState::DiscardedState(Unit& owner, FSM& machine, Unit* firstThrower)
    : ControlledState(owner, machine), thrower(firstThrower) {}

void DiscardedState::Start() {
    landed = false;
}
