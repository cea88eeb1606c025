#pragma once
// A capsule collider: a `size` (width, height) rectangle with round ends, standing (Vertical,
// the usual shape of a unit's body) or lying (Horizontal). A capsule no longer than it is wide
// is a circle.
#include "engine/physics/collider.hpp"

namespace eng {

class CapsuleCollider : public Collider {
  public:
    enum class Direction { Vertical = 0, Horizontal = 1 };

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    // size, direction ("Vertical"/"Horizontal" or 0/1), and the common collider fields.
    void Read(FieldReader& f) override;
    void BuildShapes(std::vector<Shape>& out) const override;

  private:
    static constexpr float kCoreHalfWidth = 0.01f;
    Vec2 size_{0.5f, 1.0f};
    Direction direction_ = Direction::Vertical;
};

}  // namespace eng
