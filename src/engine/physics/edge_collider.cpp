/*
 * Describes its points, shifted by the offset, to the physics world as one chain of edges. Fewer
 * than two points make no line, so no shape is added.
 */
#include "engine/physics/edge_collider.hpp"

#include "engine/core/fields.hpp"

namespace eng {

JIANGHU_COMPONENT(EdgeCollider);

void EdgeCollider::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    MarkDirty();
}

void EdgeCollider::Read(FieldReader& f) {
    Collider::Read(f);
    ReadPoints(f, "points", points_);
}

void EdgeCollider::BuildShapes(std::vector<Shape>& out) const {
    if (points_.size() < 2) return;
    Shape s;
    s.kind = Shape::Kind::Edges;
    for (Vec2 p : points_) s.points.push_back(p + offset());
    out.push_back(std::move(s));
}

}  // namespace eng
