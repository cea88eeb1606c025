#pragma once
// The battle unit's own jump: an upward kick, a drift to either side once a direction is
// pressed in the air, a push down at the top, the landing, and the hurt of a high fall.
#include "combat/states/unit_state.hpp"

namespace eng {
class Rigidbody;
}

class SDFlyState : public UnitState {
  public:
    SDFlyState(Unit& owner, FSM& machine);

    // 0 no drift, 1 left, 2 right.
    int driftDir = 0;
    eng::Handle<eng::Rigidbody> rigidBody;
    // The jump has passed its top.
    bool falling = false;
    // Height at the top of the jump.
    float apexY = 0;
    // Seconds of camera dip left.
    float shakeTime = 0;

    // Kick forces: plain, with the jump perk; both halve under a kind-3 status stack.
    static constexpr float kJumpForce = 35;
    static constexpr float kPerkJumpForce = 42;
    // The push down once the rise slows under the apex speed.
    static constexpr float kApexSpeed = 5;
    static constexpr float kApexPush = 14;

    void Jump();
    // Faces the unit and sets the drift for the rest of this jump (or the next press).
    void SetFacing(bool left);
    // The kick this unit's jump would get now.
    float JumpForce() const;

    void Exit() override;
    void Update() override;

  private:
    void Land(Unit& u);
};
