#include "combat/states/fly_by_hit_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void FlyByHitState::Start(BaseEntity* /*src*/, float /*powerX*/, float /*powerY*/) {
    restTime = 0;
    stateId = StateId::FlyByHit;
}
