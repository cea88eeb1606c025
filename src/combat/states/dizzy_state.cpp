#include "combat/states/dizzy_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void DizzyState::Start(float duration) {
    remaining = duration;
    stateId = StateId::Dizzy;
}
