// A collider's shapes in Box2D: outlines cut into the convex pieces Box2D takes, capsules as
// rounded polygons, and the gap between two shapes.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/physics/rigidbody.hpp"

namespace eng {

using namespace physics_internal;

namespace {

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}

float SignedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += b2Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Cuts a simple outline into convex pieces of at most 8 points (what Box2D takes).
std::vector<std::vector<b2Vec2>> ConvexPieces(const std::vector<b2Vec2>& in) {
    std::vector<b2Vec2> p;
    for (b2Vec2 v : in)
        if (p.empty() || b2DistanceSquared(p.back(), v) > kWeld * kWeld) p.push_back(v);
    while (p.size() > 1 && b2DistanceSquared(p.front(), p.back()) <= kWeld * kWeld) p.pop_back();
    if (p.size() < 3) return {};
    float area = SignedArea(p);
    if (std::fabs(area) < kMinArea) return {};
    if (area < 0) std::reverse(p.begin(), p.end());
    std::size_t n = p.size();
    bool convex = true;
    for (std::size_t i = 0; i < n && convex; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) convex = false;
    std::vector<std::vector<b2Vec2>> out;
    if (convex) {
        for (std::size_t i = 1; i + 1 < n; i += 6) {
            std::vector<b2Vec2> piece{p[0]};
            for (std::size_t k = i; k <= std::min(i + 6, n - 1); ++k) piece.push_back(p[k]);
            out.push_back(std::move(piece));
        }
        return out;
    }
    // Ear clipping.
    std::vector<std::size_t> idx(n);
    for (std::size_t i = 0; i < n; ++i) idx[i] = i;
    while (idx.size() > 3) {
        bool cut = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            std::size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                        ic = idx[(i + 1) % idx.size()];
            if (Cross(p[ia], p[ib], p[ic]) <= 0) continue;
            bool empty = true;
            for (std::size_t k : idx)
                if (k != ia && k != ib && k != ic && InTriangle(p[k], p[ia], p[ib], p[ic])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.push_back({p[ia], p[ib], p[ic]});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        if (!cut) break;  // not a simple outline: keep what was cut
    }
    if (idx.size() == 3) out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return out;
}

// A convex polygon grown by a radius all round. Box2D's contacts already honour a polygon's
// radius; its point and ray tests ignore it, so these are our own. A capsule is one of these
// around a thin core: one fixture where a box and two circles would be three.
class RoundedPolygon : public b2PolygonShape {
  public:
    b2Shape* Clone(b2BlockAllocator* allocator) const override {
        void* mem = allocator->Allocate(sizeof(b2PolygonShape));  // Box2D frees it by that size
        return new (mem) RoundedPolygon(*this);
    }

    bool TestPoint(const b2Transform& xf, const b2Vec2& p) const override {
        b2Vec2 q = b2MulT(xf, p);
        float most = -b2_maxFloat;
        for (int i = 0; i < m_count; ++i)
            most = std::max(most, b2Dot(m_normals[i], q - m_vertices[i]));
        if (most <= 0) return true;
        if (most > m_radius) return false;
        for (int i = 0; i < m_count; ++i) {
            b2Vec2 a = m_vertices[i], b = m_vertices[i + 1 < m_count ? i + 1 : 0];
            b2Vec2 ab = b - a;
            float t =
                std::clamp(b2Dot(q - a, ab) / std::max(b2Dot(ab, ab), b2_epsilon), 0.0f, 1.0f);
            if (b2DistanceSquared(q, a + t * ab) <= m_radius * m_radius) return true;
        }
        return false;
    }

    // The first entry of the ray into the outline: through a side pushed out by the radius,
    // or into the circle round a corner. A ray that starts inside does not hit (as Box2D's).
    bool RayCast(b2RayCastOutput* out, const b2RayCastInput& in, const b2Transform& xf,
                 int32) const override {
        b2Vec2 p1 = b2MulT(xf.q, in.p1 - xf.p), p2 = b2MulT(xf.q, in.p2 - xf.p);
        b2Vec2 d = p2 - p1;
        float best = in.maxFraction;
        b2Vec2 normal;
        bool hit = false;
        for (int i = 0; i < m_count; ++i) {
            b2Vec2 n = m_normals[i];
            float towards = b2Dot(n, d);
            if (towards >= 0) continue;  // only entries
            b2Vec2 a = m_vertices[i] + m_radius * n;
            b2Vec2 b = m_vertices[i + 1 < m_count ? i + 1 : 0] + m_radius * n;
            float t = b2Dot(n, a - p1) / towards;
            if (t < 0 || t > best) continue;
            b2Vec2 at = p1 + t * d, ab = b - a;
            float s = b2Dot(at - a, ab);
            if (s < 0 || s > b2Dot(ab, ab)) continue;
            best = t;
            normal = n;
            hit = true;
        }
        float dd = b2Dot(d, d);
        if (dd > b2_epsilon)
            for (int i = 0; i < m_count; ++i) {
                b2Vec2 s = p1 - m_vertices[i];
                float b = b2Dot(s, d), c = b2Dot(s, s) - m_radius * m_radius;
                float disc = b * b - dd * c;
                if (c < 0 || disc < 0) continue;  // starts inside this corner, or misses it
                float t = (-b - std::sqrt(disc)) / dd;
                if (t < 0 || t > best) continue;
                best = t;
                normal = p1 + t * d - m_vertices[i];
                normal.Normalize();
                hit = true;
            }
        if (!hit) return false;
        out->fraction = best;
        out->normal = b2Mul(xf.q, normal);
        return true;
    }
};
static_assert(sizeof(RoundedPolygon) == sizeof(b2PolygonShape));

// How far the shape reaches from its body's origin.
float Reach(const b2Shape& s) {
    if (s.GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(s);
        return circle.m_p.Length() + circle.m_radius;
    }
    if (s.GetType() == b2Shape::e_edge) {
        const auto& e = static_cast<const b2EdgeShape&>(s);
        return std::max(e.m_vertex1.Length(), e.m_vertex2.Length());
    }
    const auto& poly = static_cast<const b2PolygonShape&>(s);
    float most = 0;
    for (int i = 0; i < poly.m_count; ++i) most = std::max(most, poly.m_vertices[i].Length());
    return most + (IsRounded(&s) ? poly.m_radius : 0);
}

// A polygon Box2D accepts without tripping its asserts, or false.
bool MakePolygon(const std::vector<b2Vec2>& pts, b2PolygonShape& shape) {
    std::vector<b2Vec2> kept;
    for (b2Vec2 v : pts) {
        bool near = false;
        for (b2Vec2 k : kept)
            if (b2DistanceSquared(k, v) <= kWeld * kWeld) near = true;
        if (!near) kept.push_back(v);
    }
    if (kept.size() < 3 || kept.size() > b2_maxPolygonVertices) return false;
    if (std::fabs(SignedArea(kept)) < kMinArea) return false;
    shape.Set(kept.data(), static_cast<int32>(kept.size()));
    return true;
}

// True when Box2D can give a dynamic body this solid shape: it keeps a body's rotational inertia
// about the body's origin and subtracts m·|centre|² in floats, so a shape much further from the
// origin than its own size leaves nothing (and trips its assertion that the inertia is above 0).
bool MassSafe(const b2Shape& s) {
    b2MassData md;
    s.ComputeMass(&md, 1.0f);
    if (md.mass <= 0) return true;  // edges weigh nothing
    float spread = 0;
    if (s.GetType() == b2Shape::e_circle) {
        spread = s.m_radius;
    } else if (s.GetType() == b2Shape::e_polygon) {
        const auto& poly = static_cast<const b2PolygonShape&>(s);
        for (int i = 0; i < poly.m_count; ++i)
            spread = std::max(spread, b2Distance(poly.m_vertices[i], md.center));
    }
    return b2Dot(md.center, md.center) <= 1e4f * spread * spread;
}

// The radius GJK should use: circles and rounded polygons keep theirs, the skins of other
// polygons and of edges are dropped.
float CoreRadius(const b2Shape* s) {
    if (s->GetType() == b2Shape::e_circle || IsRounded(s)) return s->m_radius;
    return 0;
}
}  // namespace

float physics_internal::Gap(const b2Shape* a, const b2Transform& xa, const b2Shape* b,
                            const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(a, 0);
    in.proxyB.Set(b, 0);
    in.proxyA.m_radius = 0;
    in.proxyB.m_radius = 0;
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance - CoreRadius(a) - CoreRadius(b);
}

void PhysicsWorld::Build(Collider* c) {
    Impl& m = *impl_;
    // Remove the old pieces quietly: contacts carry over by pair, the next pass compares.
    DropPieces(c);
    c->dirty_ = false;
    c->layer_ = c->object().layer();
    if (c->slot_ >= 0) m.entries[static_cast<std::size_t>(c->slot_)].fresh = true;
    const Transform& t = c->transform();
    Rigidbody* rb = c->object().GetComponentInParent<Rigidbody>();
    if (rb && !rb->registered_) rb = nullptr;
    Rigidbody* oldRb = c->rb_;
    c->rb_ = rb;
    c->builtScale_ = t.lossyScale();
    c->builtVersion_ = rb ? t.version() - rb->transform().version() : t.version();
    b2Body* body = nullptr;
    if (rb) {
        if (c->ownBody_) {
            m.world.DestroyBody(c->ownBody_);
            c->ownBody_ = nullptr;
        }
        if (!rb->isActiveAndEnabled() || !rb->body_) {
            c->body_ = nullptr;
            if (oldRb && oldRb != rb) ApplyMass(oldRb);
            return;  // a switched-off body holds no shapes
        }
        body = rb->body_;
    } else {
        Vec3 p = t.position();
        if (!c->ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = {p.x, p.y};
            def.angle = t.rotation() * mathf::kDeg2Rad;
            c->ownBody_ = m.world.CreateBody(&def);
        } else {
            c->ownBody_->SetTransform({p.x, p.y}, t.rotation() * mathf::kDeg2Rad);
        }
        body = c->ownBody_;
    }
    if (oldRb && oldRb != rb) ApplyMass(oldRb);
    c->body_ = body;

    std::vector<Collider::Shape> shapes;
    c->BuildShapes(shapes);
    b2Transform bx = body->GetTransform();
    auto toBody = [&](Vec2 p) {
        Vec3 w = t.TransformPoint({p.x, p.y, 0});
        return b2MulT(bx, b2Vec2(w.x, w.y));
    };
    Vec3 ls = t.lossyScale();
    float radiusScale = std::max(std::fabs(ls.x), std::fabs(ls.y));

    b2FixtureDef def;
    def.density = 1;
    def.friction = c->friction_;
    def.restitution = c->bounciness_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(c);
    // Solid pieces become fixtures. A trigger's stay out of Box2D: its broad phase would only
    // pair them for nothing, and they must not weigh on the body.
    auto add = [&](const auto& s) {
        Collider::Piece piece;
        if (c->isTrigger_) {
            piece.own.reset(new std::decay_t<decltype(s)>(s));
            piece.shape = piece.own.get();
        } else {
            if (body->GetType() == b2_dynamicBody && !MassSafe(s)) {
                Log::Warn("physics", "a piece of the collider on ", c->object().name(),
                          " lies too far from its body for its size: left out");
                return;
            }
            def.shape = &s;
            piece.fixture = body->CreateFixture(&def);
            piece.shape = piece.fixture->GetShape();
        }
        c->pieces_.push_back(std::move(piece));
    };
    for (const auto& s : shapes) {
        switch (s.kind) {
            case Collider::Shape::Kind::Circle: {
                b2CircleShape circle;
                circle.m_p = toBody(s.center);
                circle.m_radius = s.radius * radiusScale;
                if (circle.m_radius > 0) add(circle);
                break;
            }
            case Collider::Shape::Kind::Polygon: {
                std::vector<b2Vec2> pts;
                for (Vec2 p : s.points) pts.push_back(toBody(p));
                if (s.radius > 0) {  // convex, grown by the radius
                    RoundedPolygon poly;
                    if (MakePolygon(pts, poly)) {
                        poly.m_radius = s.radius * radiusScale;
                        add(poly);
                    }
                    break;
                }
                for (const auto& piece : ConvexPieces(pts)) {
                    b2PolygonShape poly;
                    if (MakePolygon(piece, poly)) add(poly);
                }
                break;
            }
            case Collider::Shape::Kind::Edges: {
                for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
                    b2Vec2 a = toBody(s.points[i]), b = toBody(s.points[i + 1]);
                    if (b2DistanceSquared(a, b) <= kWeld * kWeld) continue;
                    b2EdgeShape edge;
                    edge.SetTwoSided(a, b);
                    add(edge);
                }
                break;
            }
        }
    }
    c->reach_ = 0;
    for (const auto& piece : c->pieces_) c->reach_ = std::max(c->reach_, Reach(*piece.shape));
    if (c->pieces_.empty())
        Log::Warn("physics", "collider on ", c->object().name(), " has no usable shape");
    if (rb && !c->isTrigger_) ApplyMass(rb);
}

void Collider::ShapeDeleter::operator()(b2Shape* s) const {
    delete s;
}

}  // namespace eng
