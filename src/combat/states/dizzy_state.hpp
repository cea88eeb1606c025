#pragma once
// A stunned unit, with stars over its head, for a time.
#include "combat/states/controlled_state.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

namespace eng {
class Object;
}

class DizzyState : public ControlledState {
  public:
    using ControlledState::ControlledState;

    // The unit's child the stars follow.
    static constexpr const char* kStarMountChild = "StarPoint";
    // The spinning stars' position in the template library's effects.
    static constexpr int kStarEffect = 15;

    // Seconds of stun left; counts on below 0 after the end.
    float remaining = 0;
    eng::Handle<eng::Object> starEffect;
    eng::Handle<eng::Object> anchor;
    // The animation speed before the stun; 0 until first saved.
    float savedAnimSpeed = 0;

    void Start(float duration);
    void Exit() override;
    void Update() override;

    // Where the stars sit: on the mount child, or at the top of the unit's box without one.
    eng::Vec3 StarPoint() const;
};
