#pragma once
// A polygon collider: any simple outline (convex or not, any number of points), moved by the
// offset. Concave outlines are cut into triangles for Box2D.
#include "engine/physics/collider.hpp"

namespace eng {

class PolygonCollider : public Collider {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    void Read(FieldReader& f) override;  // points [[x, y]…], and the common collider fields
    void BuildShapes(std::vector<Shape>& out) const override;

  private:
    std::vector<Vec2> points_;
};

}  // namespace eng
