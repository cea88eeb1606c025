#include "combat/states/spiral_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void SpiralState::Start(BaseEntity* src) {
    stateId = StateId::Spiral;
    if (!driver) driver = std::make_unique<SpiralDriver>();
    Unit* u = unit.get();
    driver->Start(src, u);
    // The helix places the unit; physics must not pull it down meanwhile.
    if (u) u->SetDynamic(false);
}

void SpiralState::Update() {
    // A tornado gone without letting go would hold the unit up there for ever.
    if (driver && !driver->Step())
        if (FSM* m = fsm.get()) m->EndState<SpiralState>();
}

void SpiralState::Exit() {
    if (Unit* u = unit.get()) u->SetDynamic(true);
    if (driver) driver->Stop();
}
