#include "combat/states/sd_fly_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void SDFlyState::Jump() {
    stateId = StateId::Jump;
    driftDir = 0;
    falling = false;
}

void SDFlyState::SetFacing(bool left) {
    driftDir = left ? 1 : 2;
}
