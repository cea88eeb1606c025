/*
 * Describes a rectangle to the physics world as one four-point polygon around the offset. A new
 * size only marks the collider dirty; size (2, 1) at offset (0, 0) gives corners from (-1, -0.5)
 * to (1, 0.5).
 */
#include "engine/physics/box_collider.hpp"

#include "engine/core/fields.hpp"

namespace eng {

JIANGHU_COMPONENT(BoxCollider);

void BoxCollider::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    MarkDirty();
}

void BoxCollider::Read(FieldReader& f) {
    Collider::Read(f);
    f.Field("size", size_, FieldReader::kNotNegative);
}

void BoxCollider::BuildShapes(std::vector<Shape>& out) const {
    Vec2 h = size_ * 0.5f, o = offset();
    Shape s;
    s.points = {{o.x - h.x, o.y - h.y},
                {o.x + h.x, o.y - h.y},
                {o.x + h.x, o.y + h.y},
                {o.x - h.x, o.y + h.y}};
    out.push_back(std::move(s));
}

}  // namespace eng
