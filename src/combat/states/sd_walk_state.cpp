#include "combat/states/sd_walk_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void SDWalkState::Start(bool walkLeft) {
    left = walkLeft;
    stateId = StateId::Walk;
}
