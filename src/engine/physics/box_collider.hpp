#pragma once
// A rectangle collider: `size` (width, height) centred on the offset.
#include "engine/physics/collider.hpp"

namespace eng {

class BoxCollider : public Collider {
  public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    float width() const { return size_.x; }
    float height() const { return size_.y; }

    void Read(FieldReader& f) override;  // size, and the common collider fields
    void BuildShapes(std::vector<Shape>& out) const override;

  private:
    Vec2 size_{1, 1};
};

}  // namespace eng
