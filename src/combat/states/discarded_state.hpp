#pragma once
// A unit grabbed and thrown away by another: it falls on its side, is hurt on landing by the
// height and the thrower's strength, and lies still for a while.
#include "combat/states/controlled_state.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

class DiscardedState : public ControlledState {
  public:
    // The first unit that threw this one; a later throw does not replace it.
    eng::Handle<Unit> thrower;
    eng::Vec3 startPosition;
    // The landing has been handled.
    bool landed = false;

    // The landing dust's position in the template library's effects.
    static constexpr int kLandingEffect = 0;
    // How long the thrown unit lies after landing.
    static constexpr float kLieTime = 2;

    DiscardedState(Unit& owner, FSM& machine, Unit* firstThrower);
    void Start();
    void Update() override;

  private:
    void Land(Unit& u);
};
