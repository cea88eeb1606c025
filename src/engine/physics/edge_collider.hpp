#pragma once
// An edge chain: a line through `points` (ground lines, walls), solid from both sides.
#include "engine/physics/collider.hpp"

namespace eng {

class EdgeCollider : public Collider {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    void Read(FieldReader& f) override;  // points [[x, y]…], and the common collider fields
    void BuildShapes(std::vector<Shape>& out) const override;

  private:
    std::vector<Vec2> points_;
};

}  // namespace eng
