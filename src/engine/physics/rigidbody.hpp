#pragma once
// A simulated body: dynamic (gravity, forces, collisions), kinematic (moves by its velocity,
// pushes dynamic bodies, is not pushed) or static (fixed). The type can change at run time.
//
// The colliders at or below its object (up to the next Rigidbody) move with it. Writing the
// object's transform teleports the body before the next step; after each step a dynamic or
// kinematic body writes its pose back to the transform. Bodies never sleep, so triggers and
// contacts always see them.
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class b2Body;

namespace eng {

class PhysicsWorld;

class Rigidbody : public Component {
  public:
    enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
    enum class ForceMode { Force, Impulse };

    BodyType bodyType() const { return bodyType_; }
    void SetBodyType(BodyType type);
    bool isKinematic() const { return bodyType_ == BodyType::Kinematic; }

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Mass in kilograms-like units; the solid shapes only decide the centre and the inertia
    // (triggers weigh nothing).
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    // World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // A force acts over the next step; an impulse changes the velocity at once (by impulse/mass).
    // Only dynamic bodies respond.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode::Impulse); }
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    // The body's world position (its object's, until it first steps).
    Vec2 position() const;
    float rotation() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // bodyType ("Dynamic", "Kinematic", "Static" or 0..2), gravityScale, mass, fixedRotation,
    // drag, angularDrag, velocity.
    void Read(FieldReader& f) override;

    static BodyType ParseBodyType(const std::string& name);

  private:
    friend class PhysicsWorld;
    void Apply();  // pushes every setting to the body

    PhysicsWorld* world_ = nullptr;
    BodyType bodyType_ = BodyType::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool fixedRotation_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vec2 velocity_{};  // until the body exists
    float angularVelocity_ = 0;

    bool registered_ = false;
    b2Body* body_ = nullptr;
    std::uint64_t syncedVersion_ = 0;
};

}  // namespace eng
