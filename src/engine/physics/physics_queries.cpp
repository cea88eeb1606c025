// The world's queries: rays and overlaps, against Box2D's tree for solids and against each
// trigger of the asked layers.
#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/physics/rigidbody.hpp"

namespace eng {

using namespace physics_internal;

namespace {
bool Accept(const Collider* c, int mask, bool triggers) {
    return LayerIn(mask, c->layer()) && (triggers || !c->isTrigger());
}

// The tree reports by bounding box, so each accepted fixture is tested against the point itself. A
// collider with several pieces may be found more than once; Unique() drops the repeats. Returning
// true goes on with the search.
struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    int mask;
    bool triggers;
    std::vector<Collider*> found;
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = FromFixture(f);
        if (Accept(c, mask, triggers) && f->TestPoint(point)) found.push_back(c);
        return true;
    }
};

// The colliders of Box2D's world whose shapes hold the point (a touch counts).
std::vector<Collider*> FixturesAtPoint(b2World& world, Vec2 point, int mask, bool triggers) {
    PointQuery q;
    q.point = {point.x, point.y};
    q.mask = mask;
    q.triggers = triggers;
    b2AABB box;
    box.lowerBound = {point.x - kTouch, point.y - kTouch};
    box.upperBound = {point.x + kTouch, point.y + kTouch};
    world.QueryAABB(&q, box);
    return std::move(q.found);
}

struct ShapeQuery : b2QueryCallback {
    const b2Shape* shape;
    int mask;
    bool triggers;
    std::vector<Collider*> found;
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = FromFixture(f);
        if (!Accept(c, mask, triggers)) return true;
        // The asked shape is already in world coordinates, hence the identity transform.
        b2Transform id;
        id.SetIdentity();
        if (Gap(shape, id, f->GetShape(), f->GetBody()->GetTransform()) <= kTouch)
            found.push_back(c);
        return true;
    }
};

struct RayQuery : b2RayCastCallback {
    int mask;
    bool triggers;
    float length;
    std::vector<RaycastHit> hits;
    // Returning -1 makes Box2D skip the fixture, and 1 goes on with the ray at full length, so
    // hits are collected in no set order; returning the fraction would cut the ray there and lose
    // farther ones. A fraction of 0.25 on a ray of length 10 is a distance of 2.5.
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        Collider* c = FromFixture(f);
        if (!Accept(c, mask, triggers)) return -1;
        hits.push_back(
            {c, &c->object(), c->attachedRigidbody(), {p.x, p.y}, {n.x, n.y}, fraction * length});
        return 1;
    }
};

}  // namespace

// Oldest collider first (ids go up in the order colliders are made), each once.
std::vector<Collider*> PhysicsWorld::Unique(std::vector<Collider*> list) {
    // std::unique only removes neighbours, and sorting by id puts the repeats of a collider side
    // by side. The layer lists give no order by age, as Unlist() shuffles them.
    std::sort(list.begin(), list.end(),
              [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// Triggers live outside Box2D: queries that take them in ask each trigger of their layers.
template <class F>
void PhysicsWorld::ForEachTriggerPiece(int layerMask, const F& f) {
    ForEachPiece(layerMask, false, true, f);
}

// Walks the layer lists without syncing, so SyncFor() must have run for the same mask. The
// callback must not list or unlist colliders, since that would change the list under the loop.
template <class F>
void PhysicsWorld::ForEachPiece(int layerMask, bool solids, bool triggers, const F& f) {
    Impl& m = *impl_;
    for (unsigned layer = 0; layer < Impl::kLayers; ++layer) {
        if (!LayerIn(layerMask, static_cast<int>(layer))) continue;
        for (Collider* c : m.byLayer[layer]) {
            if (!(c->isTrigger_ ? triggers : solids)) continue;
            // A disabled body counts as absent, as it does in Box2D's tree.
            if (c->pieces_.empty() || !c->body_ || !c->body_->IsEnabled()) continue;
            const b2Transform& xf = c->body_->GetTransform();
            for (const Collider::Piece& piece : c->pieces_)
                if (f(c, *piece.shape, xf)) break;  // true: done with this collider
        }
    }
}

// True up to 64 colliders, where asking each one replaces the search in Box2D's tree. Layers of 40
// and 24 pass; 40 and 25 do not. Triggers and disabled colliders count too.
bool PhysicsWorld::FewIn(int layerMask) const {
    constexpr std::size_t kFew = 64;
    std::size_t n = 0;
    for (unsigned layer = 0; layer < Impl::kLayers; ++layer)
        if (LayerIn(layerMask, static_cast<int>(layer))) {
            n += impl_->byLayer[layer].size();
            if (n > kFew) return false;
        }
    return true;
}

// Gathers hits piece by piece or from the tree, then sorts them and keeps one for each collider. A
// direction that normalizes to zero gives no hits; a distance of 0 still reports shapes that hold
// the origin.
std::vector<RaycastHit> PhysicsWorld::RayCastAll(Vec2 origin, Vec2 direction, float distance,
                                                 int layerMask, bool includeTriggers) {
    SyncFor(layerMask, includeTriggers);
    Vec2 dir = direction.Normalized();
    if (dir.x == 0 && dir.y == 0) return {};
    RayQuery rq;
    rq.mask = layerMask;
    rq.triggers = includeTriggers;
    rq.length = distance;
    // Box2D does not see a ray leave a shape it starts in: those are hits at distance 0.
    Vec2 end = origin + dir * distance;
    b2Vec2 o{origin.x, origin.y};
    // in.p2 is the far end and the maximum fraction is 1, so fraction * distance is the length
    // travelled.
    b2RayCastInput in{o, {end.x, end.y}, 1};
    auto askPiece = [&](Collider* c, const b2Shape& shape, const b2Transform& xf) {
        if (shape.TestPoint(xf, o)) {
            rq.hits.push_back({c, &c->object(), c->attachedRigidbody(), origin, -dir, 0});
        } else if (b2RayCastOutput out; distance > 0 && shape.RayCast(&out, in, xf, 0)) {
            b2Vec2 p = o + out.fraction * (in.p2 - o);
            rq.hits.push_back({c,
                               &c->object(),
                               c->attachedRigidbody(),
                               {p.x, p.y},
                               {out.normal.x, out.normal.y},
                               out.fraction * distance});
        }
        // Never done early: a later piece of the same collider may be nearer.
        return false;
    };
    if (FewIn(layerMask)) {
        ForEachPiece(layerMask, true, includeTriggers, askPiece);
    } else {
        for (Collider* c : FixturesAtPoint(impl_->world, origin, layerMask, includeTriggers))
            rq.hits.push_back({c, &c->object(), c->attachedRigidbody(), origin, -dir, 0});
        // Box2D asserts on a ray of no length.
        if (distance > 0) impl_->world.RayCast(&rq, {origin.x, origin.y}, {end.x, end.y});
        // The tree holds solids only, so triggers are asked one by one.
        if (includeTriggers) ForEachTriggerPiece(layerMask, askPiece);
    }
    // Nearest hit of each collider, nearest first.
    std::sort(rq.hits.begin(), rq.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Exact ties go to the older collider, so the order does not depend on how the hits were
        // found.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->id_ < b.collider->id_;
    });
    std::vector<RaycastHit> out;
    // The list runs nearest first, so the first hit met for a collider is its nearest: with hits
    // at 3 and 5, the one at 3 stays.
    for (const auto& h : rq.hits) {
        bool seen = false;
        for (const auto& o : out) seen = seen || o.collider == h.collider;
        if (!seen) out.push_back(h);
    }
    return out;
}

RaycastHit PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                 bool includeTriggers) {
    // Still collects all hits before taking the first; with none, the result is a default
    // RaycastHit.
    auto all = RayCastAll(origin, direction, distance, layerMask, includeTriggers);
    return all.empty() ? RaycastHit{} : all.front();
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, int layerMask,
                                                     bool includeTriggers) {
    SyncFor(layerMask, includeTriggers);
    const b2Vec2 p{point.x, point.y};
    std::vector<Collider*> found;
    auto holds = [&](Collider* c, const b2Shape& shape, const b2Transform& xf) {
        // Box2D's edge shapes hold no point, so a collider made of edges is not found here.
        if (!shape.TestPoint(xf, p)) return false;
        found.push_back(c);
        // One piece is enough for the collider.
        return true;
    };
    if (FewIn(layerMask)) {
        ForEachPiece(layerMask, true, includeTriggers, holds);
    } else {
        found = FixturesAtPoint(impl_->world, point, layerMask, includeTriggers);
        if (includeTriggers) ForEachTriggerPiece(layerMask, holds);
    }
    return Unique(std::move(found));
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, int layerMask, bool includeTriggers) {
    // The first is the oldest collider, not the nearest.
    auto all = OverlapPointAll(point, layerMask, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

// shapePtr must point to a b2Shape in world coordinates. Both paths below put the same kTouch
// limit on the gap, so the number of colliders does not change what counts as touching.
std::vector<Collider*> PhysicsWorld::OverlapShape(const void* shapePtr, int layerMask,
                                                  bool includeTriggers) {
    const auto* shape = static_cast<const b2Shape*>(shapePtr);
    SyncFor(layerMask, includeTriggers);
    ShapeQuery q;
    q.shape = shape;
    q.mask = layerMask;
    q.triggers = includeTriggers;
    b2Transform id;
    id.SetIdentity();
    b2AABB box;
    shape->ComputeAABB(&box, id, 0);
    b2AABB reach = box;
    reach.lowerBound -= b2Vec2(kTouch, kTouch);
    reach.upperBound += b2Vec2(kTouch, kTouch);
    auto meets = [&](Collider* c, const b2Shape& piece, const b2Transform& xf) {
        b2AABB at;
        piece.ComputeAABB(&at, xf, 0);
        // The cheap box test spares far pieces the distance computation. reach is wider by kTouch,
        // or shapes that just touch could be turned away before Gap() sees them.
        if (!b2TestOverlap(reach, at) || Gap(shape, id, &piece, xf) > kTouch) return false;
        q.found.push_back(c);
        return true;
    };
    if (FewIn(layerMask)) {
        ForEachPiece(layerMask, true, includeTriggers, meets);
    } else {
        impl_->world.QueryAABB(&q, box);
        if (includeTriggers) ForEachTriggerPiece(layerMask, meets);
    }
    return Unique(std::move(q.found));
}

std::vector<Collider*> PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                   int layerMask, bool includeTriggers) {
    // A box without area finds nothing, unlike a circle of radius 0, which is asked as a point.
    if (size.x <= 0 || size.y <= 0) return {};
    b2PolygonShape box;
    // SetAsBox takes half sizes: a box of 4 by 2 goes in as 2 and 1. The angle arrives in degrees.
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f, {center.x, center.y}, angle * mathf::kDeg2Rad);
    return OverlapShape(&box, layerMask, includeTriggers);
}

Collider* PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask,
                                   bool includeTriggers) {
    auto all = OverlapBoxAll(center, size, angle, layerMask, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, int layerMask,
                                                      bool includeTriggers) {
    // At radius 0 or less only the centre point is tested, so edge colliders do not answer.
    if (radius <= 0) return OverlapPointAll(center, layerMask, includeTriggers);
    b2CircleShape circle;
    circle.m_p = {center.x, center.y};
    circle.m_radius = radius;
    return OverlapShape(&circle, layerMask, includeTriggers);
}

Collider* PhysicsWorld::OverlapCircle(Vec2 center, float radius, int layerMask,
                                      bool includeTriggers) {
    auto all = OverlapCircleAll(center, radius, layerMask, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

}  // namespace eng
