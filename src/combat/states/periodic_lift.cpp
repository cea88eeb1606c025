/*
 * Adds up frame time until kInterval is reached, then pushes the body up once and counts again
 * from zero, dropping any time beyond the interval.
 */
#include "combat/states/periodic_lift.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"

JIANGHU_COMPONENT(PeriodicLift);

void PeriodicLift::Start() {
    body = GetComponent<eng::Rigidbody>();
}

void PeriodicLift::Update() {
    if (timer < kInterval) {
        timer += eng::Time::deltaTime;
        return;
    }
    timer = 0;
    // A plain force, for this one frame's physics.
    if (eng::Rigidbody* b = body.get()) b->AddForce({0, kLiftForce});
}
