/*
 * Describes a capsule by size and direction and builds it from simpler shapes. The setters mark
 * the collider dirty only when a value really changes.
 */
#include "engine/capsule_collider.hpp"

#include <algorithm>

#include "engine/fields.hpp"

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
    f.Field("size", size_);
    if (f.Has("direction")) {
        // The direction may be given by name or as the number 0 or 1; anything else is reported as
        // a field error.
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
    // Box2D has no capsule: a rectangle between two circles has the same outline.
    bool vertical = direction_ == Direction::Vertical;
    float across = vertical ? size_.x : size_.y;
    float along = vertical ? size_.y : size_.x;
    float r = across * 0.5f;
    // A vertical size of 1 by 3 gives r = 0.5 and half = 1, so the caps sit 1 above and below the
    // centre. When the capsule is no longer than it is wide, half is 0.
    float half = std::max(0.0f, along * 0.5f - r);  // from the centre to each cap's centre
    Vec2 o = offset();
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    for (float sign : {-1.0f, 1.0f}) {
        Shape c;
        c.kind = Shape::Kind::Circle;
        c.center = o + axis * (half * sign);
        c.radius = r;
        out.push_back(std::move(c));
        // Both caps would coincide, so one circle is enough, and the rectangle below is left out
        // as it would have no area.
        if (half == 0) break;
    }
    if (half > 0) {
        Shape b;
        b.points = {o - axis * half - side * r, o - axis * half + side * r,
                    o + axis * half + side * r, o + axis * half - side * r};
        out.push_back(std::move(b));
    }
}

}  // namespace eng
