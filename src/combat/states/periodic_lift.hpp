#pragma once
// Kicks its own rigid body upward every 2 seconds (a bobbing lantern, a floating crate).
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Rigidbody;
}

class PeriodicLift : public eng::Component {
  public:
    static constexpr float kInterval = 2;
    static constexpr float kLiftForce = 500;

    eng::Handle<eng::Rigidbody> body;
    float timer = 0;

    void Start() override;
    void Update() override;
};
