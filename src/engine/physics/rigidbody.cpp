/*
 * Keeps a body's settings in plain fields and mirrors them onto a Box2D body once there is one.
 * Read and the setters fill the fields, so everything can be set up while body_ is still null; a
 * setter called later changes field and body together, and Apply copies the whole set over. Awake
 * finds the scene's world and registers there, and the later hooks pass on changes only while
 * registered_ holds. Angles and spin are in degrees here, in radians in Box2D.
 */
#include "engine/physics/rigidbody.hpp"

#include <box2d/box2d.h>

#include "engine/core/fields.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

JIANGHU_COMPONENT(Rigidbody);

namespace {
b2BodyType ToB2(Rigidbody::BodyType t) {
    switch (t) {
        case Rigidbody::BodyType::Dynamic:
            return b2_dynamicBody;
        case Rigidbody::BodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody::BodyType::Static:
            // Leaves the switch instead of returning, so a value outside the enum also ends as a
            // static body.
            break;
    }
    return b2_staticBody;
}
}  // namespace

// Game code never runs inside a Box2D step (contacts are handed out after it), so the body
// can take each change at once.

void Rigidbody::SetBodyType(BodyType type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (body_) {
        body_->SetType(ToB2(type));
        // Box2D works the mass out again from the shapes when the type changes, so the set mass
        // must be put back afterwards.
        world_->ApplyMass(this);
        body_->SetAwake(true);
    }
}

void Rigidbody::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody::SetMass(float mass) {
    // Zero, a negative or NaN fails the comparison and becomes 1e-4: SetMass(-5) stores 1e-4.
    mass_ = mass > 0 ? mass : 1e-4f;
    if (body_) world_->ApplyMass(this);
}

void Rigidbody::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (body_) {
        body_->SetFixedRotation(fixed);  // resets the mass data
        world_->ApplyMass(this);
    }
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

Vec2 Rigidbody::velocity() const {
    // The field only stands in until there is a body; forces and collisions then change the body's
    // own velocity.
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) {
        body_->SetLinearVelocity({v.x, v.y});
        if (v.x != 0 || v.y != 0) body_->SetAwake(true);
    }
}

float Rigidbody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * mathf::kRad2Deg : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * mathf::kDeg2Rad);
}

void Rigidbody::AddForce(Vec2 force, ForceMode mode) {
    if (bodyType_ != BodyType::Dynamic) return;
    if (world_) world_->SyncOne(this);  // a body made this frame takes its push too
    // Tested after the sync, which may have just made the body. If there is still none, the push
    // is dropped, not kept for later.
    if (!body_) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody::AddTorque(float torque, ForceMode mode) {
    if (bodyType_ != BodyType::Dynamic) return;
    if (world_) world_->SyncOne(this);
    if (!body_) return;
    if (mode == ForceMode::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

Vec2 Rigidbody::position() const {
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody::rotation() const {
    return body_ ? body_->GetAngle() * mathf::kRad2Deg : transform().rotation();
}

// Needs body_ and world_ set; neither is checked. The order matters: Box2D ignores a velocity
// given to a static body, so the type goes first; a change of fixed rotation zeroes the spin, so
// the angular velocity follows it; both recompute the mass, so ApplyMass comes last.
void Rigidbody::Apply() {
    body_->SetType(ToB2(bodyType_));
    body_->SetGravityScale(gravityScale_);
    body_->SetFixedRotation(fixedRotation_);
    body_->SetLinearDamping(drag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetLinearVelocity({velocity_.x, velocity_.y});
    body_->SetAngularVelocity(angularVelocity_ * mathf::kDeg2Rad);
    body_->SetSleepingAllowed(false);
    world_->ApplyMass(this);
}

void Rigidbody::Awake() {
    world_ = &PhysicsWorld::Of(scene());
    world_->Register(this);
}

void Rigidbody::OnEnable() {
    if (registered_) world_->BodyEnabled(this, true);
}

void Rigidbody::OnDisable() {
    if (registered_) world_->BodyEnabled(this, false);
}

void Rigidbody::OnDestroy() {
    if (registered_) world_->Unregister(this);
}

// Matches case exactly: "dynamic" throws.
Rigidbody::BodyType Rigidbody::ParseBodyType(const std::string& name) {
    if (name == "Dynamic") return BodyType::Dynamic;
    if (name == "Kinematic") return BodyType::Kinematic;
    if (name == "Static") return BodyType::Static;
    throw FieldError("unknown body type '" + name + "' (Dynamic, Kinematic or Static)");
}

// Writes the fields only; a body that already exists sees none of it until Apply runs.
void Rigidbody::Read(FieldReader& f) {
    if (f.Has("bodyType")) {
        const Data& d = f.Raw("bodyType");
        if (d.IsString()) {
            try {
                bodyType_ = ParseBodyType(d.AsString());
            } catch (const FieldError& e) {
                f.Fail("bodyType", e.what());
            }
        } else if (d.IsNumber() && d.AsInt() >= 0 && d.AsInt() <= 2) {
            // The range check above keeps the cast within the enum: 1 gives Kinematic, 3 fails.
            bodyType_ = static_cast<BodyType>(d.AsInt());
        } else {
            f.Fail("bodyType", "must be Dynamic, Kinematic or Static");
        }
    }
    f.Field("gravityScale", gravityScale_);
    // A mass near 0 would give Box2D an inverse mass beyond what a float holds.
    f.Field("mass", mass_, {1e-4, FieldReader::kMaxMagnitude});
    f.Field("fixedRotation", fixedRotation_);
    // Box2D takes no negative damping.
    f.Field("drag", drag_, FieldReader::kNotNegative);
    f.Field("angularDrag", angularDrag_, FieldReader::kNotNegative);
    f.Field("velocity", velocity_);
}

}  // namespace eng
