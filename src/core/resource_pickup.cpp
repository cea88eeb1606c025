#include "core/resource_pickup.hpp"

#include "core/unit.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

JIANGHU_COMPONENT(ResourcePickup);

void ResourcePickup::OnCollisionEnter(eng::Collider* other) {
    if (!other) return;
    // A unit's solid shape sits on its physics child; the unit itself is on the body's object.
    eng::Rigidbody* body = other->attachedRigidbody();
    eng::Object& carrier = body ? body->object() : other->object();
    if (!carrier.GetComponent<Unit>()) return;
    scene().Destroy(&object());
}

void ResourcePickup::Read(eng::FieldReader& f) {
    f.Field("resourceType", type);
    f.Field("amount", amount_);
}
