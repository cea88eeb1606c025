#pragma once
// A circle collider of `radius` around the offset (a stretched object takes its larger scale).
#include "engine/physics/collider.hpp"

namespace eng {

class CircleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void Read(FieldReader& f) override;  // radius, and the common collider fields
    void BuildShapes(std::vector<Shape>& out) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace eng
