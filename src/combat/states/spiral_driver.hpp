#pragma once
// Carries a unit up around a tornado's centre in a helix while its picture spins: the unit
// swings from side to side about the centre, rises with the angle, and stays at a height cap.
#include "engine/animation/tween.hpp"
#include "engine/core/lifetime.hpp"

namespace eng {
class Object;
}
class BaseEntity;
class Unit;

class SpiralDriver {
  public:
    // Sideways swing; set at start to 5 × the centre's horizontal scale.
    float radius = 5;
    // Height gained per radian.
    float climbPerRadian = 1;
    // Radians per second.
    float angularSpeed = 5;
    // A lift of this × frame time added to each frame's placement (it does not build up).
    float lift = 1;
    float angle = 0;
    eng::Handle<Unit> unit;
    eng::Handle<eng::Object> centre;
    // Height cap above the centre; set at start to 15 × the centre's horizontal scale.
    float maxHeight = 15;
    eng::TweenHandle spinTween;

    void Start(BaseEntity* tr, Unit* bu);
    // One frame of the helix; false when the centre is gone (nothing to carry the unit round).
    bool Step();
    // Stops the spin and stands the picture upright.
    void Stop();
};
