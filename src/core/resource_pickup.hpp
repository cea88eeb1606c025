#pragma once
// A piece of meat, wood or rock lying in the world. A unit that runs into it picks it up: the
// pickup is gone. Nothing is credited yet.
#include "engine/core/fields.hpp"
#include "engine/core/object.hpp"

enum class ResourceKind { Meat = 0, Wood = 1, Rock = 2 };

class ResourcePickup : public eng::Component {
  public:
    // Read from "resourceType": "type" names the component kind in a template entry.
    ResourceKind type = ResourceKind::Meat;

    void SetAmount(float value) { amount_ = value; }
    float amount() const { return amount_; }

    // Units walk as 2D bodies, so the pickup listens to their solid contact. Only a body that
    // carries a unit picks it up; thrown objects and buildings leave it lying.
    void OnCollisionEnter(eng::Collider* other) override;
    void Read(eng::FieldReader& f) override;

  private:
    float amount_ = 0;
};
