#include "combat/states/vortex_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void VortexState::Start(BaseEntity* /*src*/, eng::Object* /*centre*/, int /*force*/,
                        VortexCallBack /*callBack*/) {
    stateId = StateId::Vortex;
}
