#include "combat/states/spiral_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void SpiralState::Start(BaseEntity* /*src*/) {
    stateId = StateId::Spiral;
}
