/*
 * Ties a state to its unit and machine through handles, and gives derived states a ground probe
 * and a vertical speed reading.
 */
#include "combat/states/unit_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/balance_config.hpp"
#include "core/unit.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

UnitState::UnitState(Unit& owner, FSM& machine) : unit(&owner), fsm(&machine) {}

bool UnitState::GroundBelow(Unit& u, float extra) {
    float half = 0;
    if (eng::BoxCollider* box = u.entityCollider.get()) half = box->height() / 2;
    const eng::Vec3 at = u.transform().position();
    // A box 2 high with an extra of 0.5 casts a ray 1.5 long; without a box only the extra counts.
    return static_cast<bool>(eng::PhysicsWorld::Of(u.scene()).RayCast(
        {at.x, at.y}, {0, -1}, half + extra, BalanceConfig::groundMask));
}

float UnitState::VerticalSpeed(const Unit& u) {
    eng::Rigidbody* body = u.rb.get();
    return body ? body->velocity().y : 0.0f;
}
