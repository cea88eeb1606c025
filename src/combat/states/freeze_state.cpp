#include "combat/states/freeze_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void FreezeState::Start() {
    stateId = StateId::Stop;
}
