#include "combat/states/drop_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"

void DropState::Start() {
    if (Unit* u = unit.get()) startY = u->transform().position().y;
}
