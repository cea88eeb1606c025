#pragma once
// One thing a unit is doing (walking, attacking, casting, being thrown...). Each state object
// exists once per state machine and is reused on every entry, so whatever its start does not
// reset is kept from the last time.
#include "combat/states/state_id.hpp"
#include "engine/core/lifetime.hpp"

class FSM;
class Unit;

class UnitState {
  public:
    UnitState(Unit& owner, FSM& machine);
    UnitState(const UnitState&) = delete;
    UnitState& operator=(const UnitState&) = delete;
    virtual ~UnitState() = default;

    eng::Handle<Unit> unit;
    eng::Handle<FSM> fsm;
    StateId stateId = StateId::None;
    // Finished: the machine's next pass drops it from the list.
    bool ended = false;

    // The state is ended or cleared; also every frame while the unit lies dead.
    virtual void Exit() = 0;
    // The frame step while the unit lives.
    virtual void Update() = 0;

  protected:
    // Whether a ray straight down from the unit's feet, half the height of its own entity box
    // (unscaled) plus `extra` long, meets the ground.
    static bool GroundBelow(Unit& u, float extra);
    // The unit's vertical speed; 0 without a body.
    static float VerticalSpeed(const Unit& u);
};
