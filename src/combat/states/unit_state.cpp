#include "combat/states/unit_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

UnitState::UnitState(Unit& owner, FSM& machine) : unit(&owner), fsm(&machine) {}
