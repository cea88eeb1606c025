/*
 * Takes an outline from data or from game code and hands it on as one offset shape; an outline of
 * fewer than three points gives no shape.
 */
#include "engine/physics/polygon_collider.hpp"

#include "engine/core/fields.hpp"

namespace eng {

JIANGHU_COMPONENT(PolygonCollider);

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    MarkDirty();
}

void PolygonCollider::Read(FieldReader& f) {
    Collider::Read(f);
    ReadPoints(f, "points", points_);
}

void PolygonCollider::BuildShapes(std::vector<Shape>& out) const {
    if (points_.size() < 3) return;
    Shape s;
    for (Vec2 p : points_) s.points.push_back(p + offset());
    out.push_back(std::move(s));
}

}  // namespace eng
