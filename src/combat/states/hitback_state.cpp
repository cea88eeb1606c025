#include "combat/states/hitback_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void HitbackState::Start(BaseEntity* /*src*/, float /*powerX*/, float /*powerY*/) {
    stateId = StateId::HitBack;
}
