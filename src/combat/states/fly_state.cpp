#include "combat/states/fly_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void FlyState::Jump(MapPlace* /*place*/, bool /*isPct*/) {
    stateId = StateId::Jump;
}
