#include "engine/physics/capsule_collider.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"

namespace eng {

JIANGHU_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    MarkDirty();
}

void CapsuleCollider::SetDirection(Direction d) {
    if (d == direction_) return;
    direction_ = d;
    MarkDirty();
}

void CapsuleCollider::Read(FieldReader& f) {
    Collider::Read(f);
    f.Field("size", size_, FieldReader::kNotNegative);
    if (f.Has("direction")) {
        const Data& d = f.Raw("direction");
        if (d.IsString() && d.AsString() == "Vertical")
            direction_ = Direction::Vertical;
        else if (d.IsString() && d.AsString() == "Horizontal")
            direction_ = Direction::Horizontal;
        else if (d.IsNumber() && (d.AsInt() == 0 || d.AsInt() == 1))
            direction_ = static_cast<Direction>(d.AsInt());
        else
            f.Fail("direction", "must be \"Vertical\" or \"Horizontal\"");
    }
}

void CapsuleCollider::BuildShapes(std::vector<Shape>& out) const {
    // One rounded polygon: a thin core along the axis grown by the rest of the radius. Box2D
    // has no capsule, and a box between two circles would be three fixtures.
    bool vertical = direction_ == Direction::Vertical;
    float across = vertical ? size_.x : size_.y;
    float along = std::max(vertical ? size_.y : size_.x, across);
    float r = across * 0.5f;
    if (r <= 0) return;
    float core = std::min(kCoreHalfWidth, r * 0.5f);  // the core's half width
    float grow = r - core;
    float half = along * 0.5f - grow;  // from the centre to the core's ends
    Vec2 o = offset();
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    Shape s;
    s.points = {o - axis * half - side * core, o - axis * half + side * core,
                o + axis * half + side * core, o + axis * half - side * core};
    s.radius = grow;
    out.push_back(std::move(s));
}

}  // namespace eng
