/*
 * Holds what the collider kinds share: their common settings, their queries and their ties to the
 * scene's physics world. Setters and enabling only raise a dirty flag, and the world rebuilds the
 * pieces later, so queries call Sync first to see the current shape. Awake must run before the
 * world knows the collider; until then world_ is null and there are no pieces to query.
 */
#include "engine/physics/collider.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // A trigger and a solid report different contacts: end the old ones, start afresh.
    if (registered_) world_->Detach(this, true);
    // Changed only after the detach, so the old contacts end while the flag still tells the kind
    // they were made as.
    isTrigger_ = trigger;
    dirty_ = true;
}

void Collider::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    dirty_ = true;
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    dirty_ = true;
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    dirty_ = true;
}

Bounds Collider::bounds() const {
    if (world_) world_->Sync();
    Vec2 p = transform().position().xy();
    // Without pieces the box shrinks to the object's position, and body_ is not touched.
    if (pieces_.empty()) return {p, p};
    b2AABB box;
    bool first = true;
    const b2Transform& xf = body_->GetTransform();
    for (const Piece& piece : pieces_) {
        const b2Shape* s = piece.shape;
        b2AABB a;
        if (s->GetType() == b2Shape::e_polygon) {
            // Box2D pads polygons with a skin; the bounds are the exact outline.
            const auto* poly = static_cast<const b2PolygonShape*>(s);
            a.lowerBound = a.upperBound = b2Mul(xf, poly->m_vertices[0]);
            for (int i = 1; i < poly->m_count; ++i) {
                b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
                a.lowerBound = b2Min(a.lowerBound, v);
                a.upperBound = b2Max(a.upperBound, v);
            }
            // The rounding reaches one radius beyond the core along both axes, so widening the
            // core's box by it gives the exact bounds.
            if (poly->m_radius > 2 * b2_polygonRadius) {  // a rounded outline (a capsule)
                a.lowerBound -= b2Vec2(poly->m_radius, poly->m_radius);
                a.upperBound += b2Vec2(poly->m_radius, poly->m_radius);
            }
        } else if (s->GetType() == b2Shape::e_edge) {
            const auto* e = static_cast<const b2EdgeShape*>(s);
            b2Vec2 v1 = b2Mul(xf, e->m_vertex1), v2 = b2Mul(xf, e->m_vertex2);
            a.lowerBound = b2Min(v1, v2);
            a.upperBound = b2Max(v1, v2);
        } else {
            s->ComputeAABB(&a, xf, 0);
        }
        // The first piece sets the box; combining with an unset one would give meaningless bounds.
        if (first) {
            box = a;
            first = false;
        } else {
            box.Combine(a);
        }
    }
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

// An edge has no inside: Box2D answers false for any point tested against one, so a chain alone
// does not match.
bool Collider::OverlapPoint(Vec2 point) const {
    if (world_) world_->Sync();
    for (const Piece& piece : pieces_)
        if (piece.shape->TestPoint(body_->GetTransform(), {point.x, point.y})) return true;
    return false;
}

void Collider::Awake() {
    world_ = &PhysicsWorld::Of(scene());
    world_->Register(this);
}

// Disabling ends contacts at once, but enabling only asks for a rebuild, which comes with the next
// step or query.
void Collider::OnEnable() {
    dirty_ = true;
}

void Collider::OnDisable() {
    if (registered_) world_->Detach(this, true);
}

void Collider::OnDestroy() {
    if (registered_) world_->Unregister(this);
}

void Collider::OnLayerChanged() {
    // New pieces meet Box2D's contact filter again with the new layer.
    if (world_) {
        world_->LayerChanged(this);
    } else {
        // Before Awake there is no world to tell, so the cached layer is updated here.
        layer_ = object().layer();
        dirty_ = true;
    }
}

void Collider::Read(FieldReader& f) {
    f.Field("offset", offset_);
    f.Field("isTrigger", isTrigger_);
    f.Field("friction", friction_, FieldReader::kNotNegative);
    f.Field("bounciness", bounciness_, FieldReader::kNotNegative);
}

// An absent field leaves `out` as it was; a present one replaces the whole list, so an empty array
// clears it.
void Collider::ReadPoints(FieldReader& f, const char* name, std::vector<Vec2>& out) {
    if (!f.Has(name)) return;
    const Data& d = f.Raw(name);
    if (!d.IsArray()) f.Fail(name, "must be a list of [x, y] points");
    out.clear();
    for (const Data& p : d.Elements()) {
        if (!p.IsArray() || p.size() != 2 || !p[0].IsNumber() || !p[1].IsNumber())
            f.Fail(name, "must be a list of [x, y] points");
        out.push_back({f.Number(name, p[0]), f.Number(name, p[1])});
    }
}

}  // namespace eng
