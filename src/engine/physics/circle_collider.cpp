/*
 * Describes one circle around the offset to the physics world. Setting the radius it already has
 * returns early, so the shape is not rebuilt for nothing.
 */
#include "engine/physics/circle_collider.hpp"

#include "engine/core/fields.hpp"

namespace eng {

JIANGHU_COMPONENT(CircleCollider);

void CircleCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    MarkDirty();
}

void CircleCollider::Read(FieldReader& f) {
    Collider::Read(f);
    f.Field("radius", radius_, FieldReader::kNotNegative);
}

void CircleCollider::BuildShapes(std::vector<Shape>& out) const {
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.center = offset();
    s.radius = radius_;
    out.push_back(std::move(s));
}

}  // namespace eng
