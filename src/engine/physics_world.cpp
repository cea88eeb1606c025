/*
 * Steps a Box2D world at a fixed rate for a scene's colliders and bodies, tells components when
 * pairs start and stop touching, and answers ray and overlap queries. BeforeUpdate turns frame
 * time into Simulate calls; each runs Sync, the Box2D step, the copy of body poses back to
 * transforms, then TriggerPass, CollisionPass and Dispatch. Sync creates bodies and rebuilds stale
 * fixtures, so the queries run it first too. Solid pairs come from Box2D's contact callbacks,
 * trigger pairs from a separate overlap search. Components hear of both from Dispatch and Detach,
 * not from inside the step.
 */
#include "engine/physics_world.hpp"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/assets.hpp"
#include "engine/collider.hpp"
#include "engine/log.hpp"
#include "engine/physics_layers.hpp"
#include "engine/rigidbody.hpp"
#include "engine/time.hpp"

namespace eng {

namespace {
// Shapes closer than this count as touching (Box2D's own skin is ignored).
constexpr float kTouch = 1e-4f;
// Box2D welds points closer than half a linear slop; stay clear of that.
constexpr float kWeld = 0.003f;
// Outlines and pieces with a smaller absolute area than this are dropped as slivers.
constexpr float kMinArea = 1e-5f;

// Build stores the collider in the user data of every fixture it makes. A collider with several
// pieces therefore comes back once per piece, and callers have to weed out the repeats.
Collider* FromFixture(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// The smaller id goes in the high half, so the order of the arguments does not matter: (7, 3) and
// (3, 7) both give 3 << 32 | 7.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Twice the signed area of the triangle o, a, b: positive when the turn is counter-clockwise, zero
// when the points are in line.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}

// Shoelace sum, positive for a counter-clockwise outline. The unit square (0,0), (1,0), (1,1),
// (0,1) adds up 0 + 1 + 1 + 0 and gives 1.
float SignedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += b2Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on the border count as inside, so an outline point
// that touches an ear's edge blocks that ear.
bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Cuts a simple outline into convex pieces of at most 8 points (what Box2D takes).
std::vector<std::vector<b2Vec2>> ConvexPieces(const std::vector<b2Vec2>& in) {
    std::vector<b2Vec2> p;
    for (b2Vec2 v : in)
        if (p.empty() || b2DistanceSquared(p.back(), v) > kWeld * kWeld) p.push_back(v);
    while (p.size() > 1 && b2DistanceSquared(p.front(), p.back()) <= kWeld * kWeld) p.pop_back();
    // Points that nearly coincide with their neighbour, across the closing seam too, are gone by
    // now; fewer than three left means no area to fill.
    if (p.size() < 3) return {};
    float area = SignedArea(p);
    if (std::fabs(area) < kMinArea) return {};
    // The turn tests below read a positive Cross as a convex corner, which holds only for
    // counter-clockwise order.
    if (area < 0) std::reverse(p.begin(), p.end());
    std::size_t n = p.size();
    // Convex means no corner turns clockwise; the small tolerance lets points that are in line up
    // to rounding pass.
    bool convex = true;
    for (std::size_t i = 0; i < n && convex; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) convex = false;
    std::vector<std::vector<b2Vec2>> out;
    if (convex) {
        // Fan around p[0]: each piece takes p[0] plus up to seven points, and the next piece
        // starts on the last point of this one so no gap opens. With n = 10 the pieces are 0, 1..7
        // and 0, 7..9.
        for (std::size_t i = 1; i + 1 < n; i += 6) {
            std::vector<b2Vec2> piece{p[0]};
            for (std::size_t k = i; k <= std::min(i + 6, n - 1); ++k) piece.push_back(p[k]);
            out.push_back(std::move(piece));
        }
        return out;
    }
    // Ear clipping.
    std::vector<std::size_t> idx(n);
    // idx holds the corners still to be cut, in outline order; p itself stays unchanged, so
    // indices into it remain valid.
    for (std::size_t i = 0; i < n; ++i) idx[i] = i;
    while (idx.size() > 3) {
        bool cut = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            std::size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                        ic = idx[(i + 1) % idx.size()];
            // A reflex or flat corner cannot be an ear: its triangle lies outside the outline or
            // has no area.
            if (Cross(p[ia], p[ib], p[ic]) <= 0) continue;
            bool empty = true;
            // A remaining corner inside the triangle means the cut from ia to ic would cross the
            // outline.
            for (std::size_t k : idx)
                if (k != ia && k != ib && k != ic && InTriangle(p[k], p[ia], p[ib], p[ic])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.push_back({p[ia], p[ib], p[ic]});
            // Only the tip ib leaves the outline; ia and ic stay as corners of the rest. The scan
            // then starts over, because removing ib may have turned its neighbours into ears.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        if (!cut) break;  // not a simple outline: keep what was cut
    }
    // Three corners are left when the clipping ran to its end. After an early break more remain,
    // and they are not covered by any piece.
    if (idx.size() == 3) out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return out;
}

// A polygon Box2D accepts without tripping its asserts, or false.
bool MakePolygon(const std::vector<b2Vec2>& pts, b2PolygonShape& shape) {
    // Compares every point with all the kept ones, not just its neighbour, because Box2D welds
    // close points wherever they are in the list. Welding inside Set could otherwise leave fewer
    // than three.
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

// The radius GJK should use: circles keep theirs, polygon and edge skins are dropped.
float CoreRadius(const b2Shape* s) {
    return s->GetType() == b2Shape::e_circle ? s->m_radius : 0;
}

// Distance between the two shapes without polygon or edge skins. Circles enter as their centre
// point and have their radius taken off afterwards, so the result can be negative: centres 1 apart
// with radii 0.7 and 0.5 give -0.2. Overlapping polygons give 0.
float Gap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(a, 0);
    in.proxyB.Set(b, 0);
    in.proxyA.m_radius = 0;
    in.proxyB.m_radius = 0;
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;
    b2SimplexCache cache;
    // A count of zero tells b2Distance that there is no earlier simplex to start from.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance - CoreRadius(a) - CoreRadius(b);
}

// The cast to unsigned makes bit 31 usable, so a mask of -1 accepts layers 0 to 31. A layer
// outside that range would be an undefined shift.
bool LayerIn(int mask, int layer) {
    return (static_cast<std::uint32_t>(mask) >> static_cast<unsigned>(layer)) & 1u;
}
}  // namespace

// ---------------------------------------------------------------- Impl

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    // Carries ids rather than pointers: a callback may unregister a collider while events still
    // wait, and Dispatch then finds no collider for the id and skips the event.
    struct Event {
        Kind kind;
        std::uint32_t a, b;
    };
    // State of one solid pair, with the lower id in a. It outlives a momentary loss of contact, so
    // that rebuilding a collider's fixtures does not look like an exit.
    struct Contact {
        Collider* a;
        Collider* b;
        // Number of fixture pairs in touch, not a flag. A box resting on two pieces of one ground
        // collider counts 2; sliding off one leaves 1, and no exit is due.
        int touch = 0;
        // Set once CollisionEnter has been dispatched. A pair that is still unreported owes nobody
        // an exit.
        bool reported = false;
        // A touch has started since the last CollisionPass, even if it has ended again.
        bool began = false;
    };

    // This gravity holds until the settings or SetGravity replace it.
    b2World world{b2Vec2(0, -20)};
    std::vector<Collider*> colliders;  // registration order
    std::vector<Rigidbody*> bodies;
    std::unordered_map<std::uint32_t, Collider*> byId;
    std::map<std::uint64_t, Contact> contacts;  // solid pairs Box2D brought into touch
    // Filled by TriggerPass and CollisionPass, emptied by Dispatch.
    std::vector<Event> events;
    // The stamps are raised before each pass or query and compared with the copy in the collider,
    // which marks it as handled without a reset loop over all colliders.
    std::uint32_t nextId = 1, boundsStamp = 0, queryStamp = 0;
    // The PhysicsLayers version that Sync last acted on.
    std::uint64_t layersVersion = 0;

    // The world calls back into this object as both listener and filter, so Impl has to stay at
    // one address; PhysicsWorld holds it through a unique_ptr.
    Impl() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetAllowSleeping(false);
    }

    // Box2D calls these inside its step: they only take notes.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider* a = FromFixture(fa);
        Collider* b = FromFixture(fb);
        if (a->isTrigger_ || b->isTrigger_) return false;  // triggers have their own pass
        // Uses the layer_ copied at Register or the last Build, so a changed object layer takes
        // effect when the collider is rebuilt.
        return PhysicsLayers::Collides(a->layer_, b->layer_);
    }
    void BeginContact(b2Contact* c) override { Touch(c, +1); }
    void EndContact(b2Contact* c) override { Touch(c, -1); }
    // Keeps the touch count of a pair. Box2D also calls EndContact when a touching fixture is
    // destroyed, so Build and Detach come through here as well as the step.
    void Touch(b2Contact* c, int d) {
        Collider* a = FromFixture(c->GetFixtureA());
        Collider* b = FromFixture(c->GetFixtureB());
        if (a == b) return;
        // Puts the lower id first, so a and b of a stored pair do not depend on which fixture
        // Box2D names first.
        if (a->id_ > b->id_) std::swap(a, b);
        std::uint64_t key = PairKey(a->id_, b->id_);
        auto it = contacts.find(key);
        if (it == contacts.end()) {
            // The end of a pair that is not on record, for instance after OnClear emptied the map,
            // has nothing to count down.
            if (d < 0) return;
            it = contacts.emplace(key, Contact{a, b}).first;
        }
        it->second.touch += d;
        if (d > 0) it->second.began = true;
        // Drops only pairs with nothing left to tell. A reported pair stays at zero: if Build
        // replaced its fixtures, the next step raises the count again and neither exit nor enter
        // is sent.
        if (it->second.touch <= 0 && !it->second.reported && !it->second.began) contacts.erase(it);
    }

    // Needs the list sorted by id, the order that Dispatch keeps when it inserts. An id that is
    // not there changes nothing.
    static void RemovePartner(std::vector<Collider::Partner>& list, std::uint32_t id) {
        auto it =
            std::lower_bound(list.begin(), list.end(), id,
                             [](const Collider::Partner& p, std::uint32_t v) { return p.id < v; });
        if (it != list.end() && it->id == id) list.erase(it);
    }

    Collider* Find(std::uint32_t id) const {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }

    // Tight world bounds of each piece, once per pass.
    void Bound(Collider* c) {
        // No body moves during TriggerPass, so bounds worked out once stay right for the whole
        // pass, however many triggers ask for them.
        if (c->boundsStamp_ == boundsStamp) return;
        c->boundsStamp_ = boundsStamp;
        bool first = true;
        c->singleBox_ = false;
        for (auto& piece : c->pieces_) {
            const b2Shape* s = piece.fixture->GetShape();
            const b2Transform& xf = piece.fixture->GetBody()->GetTransform();
            b2Vec2 lo, hi;
            piece.box = false;
            if (s->GetType() == b2Shape::e_polygon) {
                const auto* poly = static_cast<const b2PolygonShape*>(s);
                b2Vec2 v[b2_maxPolygonVertices];
                for (auto& p : v) p.SetZero();
                for (int i = 0; i < poly->m_count; ++i) v[i] = b2Mul(xf, poly->m_vertices[i]);
                lo = hi = v[0];
                for (int i = 1; i < poly->m_count; ++i) {
                    lo = b2Min(lo, v[i]);
                    hi = b2Max(hi, v[i]);
                }
                if (poly->m_count == 4) {
                    // Every corner on the bounds: an upright rectangle, the bounds are exact.
                    piece.box = true;
                    for (int i = 0; i < 4 && piece.box; ++i) {
                        // Tested with a small tolerance for rounding. A square turned by 45
                        // degrees fails: its top corner is on hi.y but halfway between lo.x and
                        // hi.x.
                        bool onX =
                            std::fabs(v[i].x - lo.x) < 1e-5f || std::fabs(v[i].x - hi.x) < 1e-5f;
                        bool onY =
                            std::fabs(v[i].y - lo.y) < 1e-5f || std::fabs(v[i].y - hi.y) < 1e-5f;
                        piece.box = onX && onY;
                    }
                }
            } else if (s->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(s);
                b2Vec2 p = b2Mul(xf, circle->m_p), r(circle->m_radius, circle->m_radius);
                lo = p - r;
                hi = p + r;
            } else {
                // Build makes polygons, circles and edges, so what is left here is an edge.
                const auto* e = static_cast<const b2EdgeShape*>(s);
                b2Vec2 v1 = b2Mul(xf, e->m_vertex1), v2 = b2Mul(xf, e->m_vertex2);
                lo = b2Min(v1, v2);
                hi = b2Max(v1, v2);
            }
            piece.lo = {lo.x, lo.y};
            piece.hi = {hi.x, hi.y};
            // True only for a collider made of one upright rectangle, where lo_ and hi_ are the
            // shape itself and Overlap can stop at the box test.
            c->singleBox_ = first && piece.box && c->pieces_.size() == 1;
            if (first) {
                c->lo_ = piece.lo;
                c->hi_ = piece.hi;
                first = false;
            } else {
                // Later pieces widen the collider's bounds to the union of all pieces.
                c->lo_ = {std::min(c->lo_.x, lo.x), std::min(c->lo_.y, lo.y)};
                c->hi_ = {std::max(c->hi_.x, hi.x), std::max(c->hi_.y, hi.y)};
            }
        }
    }

    // Boxes that share an edge meet, as do boxes up to kTouch apart: a gap of 0.00005 counts, one
    // of 0.0002 does not.
    static bool BoxesMeet(Vec2 alo, Vec2 ahi, Vec2 blo, Vec2 bhi) {
        return alo.x <= bhi.x + kTouch && blo.x <= ahi.x + kTouch && alo.y <= bhi.y + kTouch &&
               blo.y <= ahi.y + kTouch;
    }

    // Goes from cheap to costly: whole bounds, then piece bounds, then GJK for pairs where a piece
    // is not an upright box. Both colliders must have been through Bound in this pass, or the
    // boxes are out of date.
    static bool Overlap(const Collider* a, const Collider* b) {
        if (!BoxesMeet(a->lo_, a->hi_, b->lo_, b->hi_)) return false;
        if (a->singleBox_ && b->singleBox_) return true;
        for (const auto& pa : a->pieces_)
            for (const auto& pb : b->pieces_) {
                if (!BoxesMeet(pa.lo, pa.hi, pb.lo, pb.hi)) continue;
                if (pa.box && pb.box) return true;
                // Bounds that meet prove nothing for circles, edges or turned polygons, so the
                // real distance decides.
                if (Gap(pa.fixture->GetShape(), pa.fixture->GetBody()->GetTransform(),
                        pb.fixture->GetShape(), pb.fixture->GetBody()->GetTransform()) <= kTouch)
                    return true;
            }
        return false;
    }

    // Everything a trigger overlaps now, found through Box2D's tree.
    struct TriggerQuery : b2QueryCallback {
        Impl* impl;
        Collider* trigger;
        std::uint32_t mask;
        std::vector<Collider::Partner>* found;
        // Called once per fixture whose tree box meets the query box. Returning true keeps the
        // query going, so every rejection below returns true as well.
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = FromFixture(f);
            if (c == trigger || c->queryStamp_ == impl->queryStamp) return true;
            // Stamped before the tests: the tests concern the whole collider, so its other pieces
            // need not be looked at again.
            c->queryStamp_ = impl->queryStamp;
            // Colliders on the same body move together and are not reported to each other.
            if (c->body_ == trigger->body_) return true;
            if (c->isTrigger_ && c->id_ < trigger->id_) return true;  // that one owns the pair
            if (!((mask >> static_cast<unsigned>(c->layer_)) & 1u)) return true;
            impl->Bound(c);
            if (Overlap(trigger, c)) found->push_back({c->id_, c});
            return true;
        }
    };

    // Finds what each trigger overlaps now and queues the difference from owned_. It leaves owned_
    // as it is; Dispatch updates that list when it delivers the event.
    void TriggerPass() {
        ++boundsStamp;
        std::vector<Collider::Partner> now;
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            Collider* t = colliders[i];
            if (!t->isTrigger_) continue;
            // A trigger without pieces still goes on if it has partners: its list of current
            // overlaps stays empty, and every old partner gets an exit.
            if (t->pieces_.empty() && t->owned_.empty()) continue;
            now.clear();
            if (!t->pieces_.empty() && t->body_->IsEnabled()) {
                Bound(t);
                ++queryStamp;
                TriggerQuery q;
                q.impl = this;
                q.trigger = t;
                q.mask = PhysicsLayers::CollisionMask(t->layer_);
                q.found = &now;
                b2AABB box;
                // Widened by kTouch so that the tree does not leave out something Overlap would
                // accept.
                box.lowerBound = {t->lo_.x - kTouch, t->lo_.y - kTouch};
                box.upperBound = {t->hi_.x + kTouch, t->hi_.y + kTouch};
                world.QueryAABB(&q, box);
                std::sort(now.begin(), now.end(),
                          [](const auto& x, const auto& y) { return x.id < y.id; });
            }
            // Compare with what is reported: both lists are sorted by id.
            std::size_t a = 0, b = 0;
            const auto& old = t->owned_;
            // Merge of two sorted lists. Old {2, 5} against now {5, 9} queues an exit for 2,
            // passes over 5 and queues an enter for 9.
            while (a < old.size() || b < now.size()) {
                if (b == now.size() || (a < old.size() && old[a].id < now[b].id)) {
                    events.push_back({Kind::TriggerExit, t->id_, old[a++].id});
                } else if (a == old.size() || now[b].id < old[a].id) {
                    events.push_back({Kind::TriggerEnter, t->id_, now[b++].id});
                } else {
                    ++a;
                    ++b;
                }
            }
        }
    }

    // Turns the counts gathered during the step into events. The map is ordered by pair key, so
    // events come out in order of collider ids.
    void CollisionPass() {
        for (auto it = contacts.begin(); it != contacts.end();) {
            Contact& p = it->second;
            // A touch that began and ended within the step still reports both.
            bool enter = !p.reported && (p.touch > 0 || p.began);
            // For a touch that came and went, enter and exit are both true. Enter is queued first,
            // and its dispatch sets reported, which the exit needs to get through.
            bool exit = p.touch <= 0 && (p.reported || p.began);
            if (enter) events.push_back({Kind::CollisionEnter, p.a->id_, p.b->id_});
            if (exit) events.push_back({Kind::CollisionExit, p.a->id_, p.b->id_});
            p.began = false;
            // Pairs with a queued event must stay, because Dispatch looks them up again.
            if (!enter && !exit && p.touch <= 0 && !p.reported) {
                it = contacts.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// ---------------------------------------------------------------- calls into components

namespace {
enum class Call { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

// Every component of the collider's object, and of its body's object when that is another.
void Tell(Collider* self, Collider* other, Call what) {
    Object* objs[2] = {&self->object(), nullptr};
    // When the collider sits on a child of the body's object, both objects are told. The
    // comparison avoids calling the same components twice when they are one object.
    if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->object() != objs[0])
        objs[1] = &rb->object();
    for (Object* o : objs) {
        if (!o) continue;
        // Walks a copy, because a callback that adds a component would change the list being
        // iterated.
        std::vector<Component*> comps;
        comps.reserve(o->components().size());
        for (const auto& c : o->components()) comps.push_back(c.get());
        for (Component* c : comps) {
            switch (what) {
                case Call::TriggerEnter:
                    c->OnTriggerEnter(other);
                    break;
                case Call::TriggerExit:
                    c->OnTriggerExit(other);
                    break;
                case Call::CollisionEnter:
                    c->OnCollisionEnter(other);
                    break;
                case Call::CollisionExit:
                    c->OnCollisionExit(other);
                    break;
            }
        }
    }
}

// All of a's components hear of it before b's do.
void TellBoth(Collider* a, Collider* b, Call what) {
    Tell(a, b, what);
    Tell(b, a, what);
}
}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    // The service is created on the first request; later calls for the scene get the same one.
    if (auto* w = scene.GetService<PhysicsWorld>()) return *w;
    return scene.AddService<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    if (Assets::Exists("physics", "settings", ".json")) {
        Data d = Assets::ReadData("physics", "settings", "physics world");
        const Data& g = d["gravity"];
        // Gravity is taken only from an array of exactly two numbers; anything else leaves the
        // default in place.
        if (g.IsArray() && g.size() == 2) SetGravity({g[0].AsFloat(), g[1].AsFloat()});
        fixedStep_ = static_cast<float>(d["fixedStep"].GetNumber(fixedStep_));
        maxSteps_ = static_cast<int>(d["maxStepsPerFrame"].GetNumber(maxSteps_));
        velocityIterations_ = static_cast<int>(d["velocityIterations"].GetNumber(8));
        positionIterations_ = static_cast<int>(d["positionIterations"].GetNumber(3));
        // BeforeUpdate uses up time by subtracting fixedStep_, and with zero or less the
        // accumulator would not shrink.
        if (fixedStep_ <= 0) throw AssetError("physics/settings.json: fixedStep must be above 0");
    }
}

// Defined here, where Impl is complete, since unique_ptr needs the full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity({g.x, g.y});
}

// Ids count up and are not handed out again, so the order in colliders is also the order of ids.
// No fixture is made yet: dirty_ leaves that to the next Sync.
void PhysicsWorld::Register(Collider* c) {
    c->id_ = impl_->nextId++;
    c->layer_ = c->object().layer();
    c->registered_ = true;
    c->dirty_ = true;
    impl_->colliders.push_back(c);
    impl_->byId[c->id_] = c;
}

// Detach has to run while the id is still valid, because it removes the collider from its
// partners' lists by id. No exit callbacks are sent on this path.
void PhysicsWorld::Unregister(Collider* c) {
    Detach(c, false);
    auto& list = impl_->colliders;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    impl_->byId.erase(c->id_);
    c->registered_ = false;
}

// Takes a collider out of Box2D and out of every remembered pair. With report set, components get
// the exits they are owed; without it the pairs are forgotten silently.
void PhysicsWorld::Detach(Collider* c, bool report) {
    // Pieces go first: Box2D ends their touching contacts as they go.
    if (!c->pieces_.empty()) {
        for (auto& piece : c->pieces_) c->body_->DestroyFixture(piece.fixture);
        c->pieces_.clear();
        // Box2D works the mass out again from densities when a fixture goes, so the mass set on
        // the Rigidbody has to be put back.
        if (c->rb_) ApplyMass(c->rb_);
    }
    if (c->ownBody_) {
        impl_->world.DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    }
    c->body_ = nullptr;
    // The fixtures are gone, so the next Sync that finds the collider active has to build it
    // again.
    c->dirty_ = true;

    // Pairs are collected here and told at the end. By then all lists are clean, so a callback
    // that detaches this collider again finds no pair to report twice.
    std::vector<std::pair<Collider*, Collider*>> trigger, solid;
    // First the pairs where c is the owning trigger, then those where another trigger holds c.
    // Both directions must go, or a list would keep a pointer to this collider.
    for (const auto& p : c->owned_) {
        auto& back = p.collider->ownedBy_;
        back.erase(std::remove(back.begin(), back.end(), c), back.end());
        trigger.push_back({c, p.collider});
    }
    c->owned_.clear();
    for (Collider* t : c->ownedBy_) {
        Impl::RemovePartner(t->owned_, c->id_);
        trigger.push_back({t, c});
    }
    c->ownedBy_.clear();
    for (auto it = impl_->contacts.begin(); it != impl_->contacts.end();) {
        if (it->second.a == c || it->second.b == c) {
            // Only pairs whose enter was dispatched are owed an exit.
            if (it->second.reported) solid.push_back({it->second.a, it->second.b});
            it = impl_->contacts.erase(it);
        } else {
            ++it;
        }
    }
    if (!report) return;
    for (auto [a, b] : trigger) {
        ++stats_.triggerExits;
        TellBoth(a, b, Call::TriggerExit);
    }
    for (auto [a, b] : solid) {
        ++stats_.collisionExits;
        TellBoth(a, b, Call::CollisionExit);
    }
}

// Colliders below may have been built on a static body of their own; marking them makes Build look
// for their body again.
void PhysicsWorld::Register(Rigidbody* rb) {
    rb->registered_ = true;
    impl_->bodies.push_back(rb);
    MarkCollidersBelow(rb->object());
}

// Colliders go before the body: DestroyBody frees its fixtures, and pieces_ would be left with
// dead pointers. Clearing rb_ also keeps Build from touching this Rigidbody later as the old one.
void PhysicsWorld::Unregister(Rigidbody* rb) {
    for (Collider* c : impl_->colliders)
        if (c->rb_ == rb) {
            Detach(c, false);
            c->rb_ = nullptr;
        }
    if (rb->body_) impl_->world.DestroyBody(rb->body_);
    rb->body_ = nullptr;
    auto& list = impl_->bodies;
    list.erase(std::remove(list.begin(), list.end(), rb), list.end());
    // Build ignores a Rigidbody that is not registered, so the colliders marked below will attach
    // to another body or become static.
    rb->registered_ = false;
    MarkCollidersBelow(rb->object());
}

void PhysicsWorld::BodyEnabled(Rigidbody* rb, bool enabled) {
    if (enabled) {
        if (rb->body_) {
            rb->body_->SetEnabled(true);
            // The largest value serves as a version no transform is expected to have, so Sync sees
            // a difference and places the body.
            rb->syncedVersion_ = ~std::uint64_t{0};  // teleport to where the object is now
        }
        MarkCollidersBelow(rb->object());
        return;
    }
    // A body switched off takes its colliders out of every contact.
    for (std::size_t i = 0; i < impl_->colliders.size(); ++i) {
        // Walks by index, because Detach runs callbacks here and these may register new colliders,
        // which could move the vector's storage.
        Collider* c = impl_->colliders[i];
        if (c->rb_ == rb) Detach(c, true);
    }
    if (rb->body_) rb->body_->SetEnabled(false);
}

// Only sets flags, so several changes in one frame cost a single rebuild at the next Sync.
void PhysicsWorld::MarkCollidersBelow(Object& o) {
    std::vector<Collider*> list;
    o.GetComponentsInChildren(list, true);
    for (Collider* c : list) c->dirty_ = true;
}

// Gives the body the mass of its Rigidbody and scales the inertia to match, keeping the centre
// Box2D found. With shapes of mass 4 and inertia 6, a mass_ of 2 gives inertia 3. Running it twice
// does no harm, since the ratio is then 1. Static and kinematic bodies are skipped.
void PhysicsWorld::ApplyMass(Rigidbody* rb) {
    b2Body* body = rb->body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass > 0) {
        md.I *= rb->mass_ / md.mass;
    } else {
        // Without shapes that have mass, as with edges alone, there is nothing to scale: the body
        // gets its mass at its origin and no inertia.
        md.I = 0;
        md.center.SetZero();
    }
    md.mass = rb->mass_;
    body->SetMassData(&md);
}

void PhysicsWorld::Sync() {
    Impl& m = *impl_;
    if (m.world.IsLocked()) return;  // never from inside a step
    // Box2D asks the filter when it creates a contact, so a new layer table reaches existing pairs
    // only if the fixtures are made again.
    if (PhysicsLayers::version() != m.layersVersion) {
        m.layersVersion = PhysicsLayers::version();
        for (Collider* c : m.colliders) c->dirty_ = true;
    }
    // Bodies come before colliders: Build needs the body to exist at its current place to express
    // the shapes in its frame.
    for (Rigidbody* rb : m.bodies) {
        if (!rb->isActiveAndEnabled()) continue;
        Transform& t = rb->transform();
        std::uint64_t v = t.version();
        if (!rb->body_) {
            b2BodyDef def;
            Vec3 p = t.position();
            def.position = {p.x, p.y};
            def.angle = t.rotation() * mathf::kDeg2Rad;
            def.allowSleep = false;
            rb->body_ = m.world.CreateBody(&def);
            rb->Apply();
            rb->syncedVersion_ = v;
        } else if (v != rb->syncedVersion_) {
            // The object was moved by hand: the body jumps there.
            Vec3 p = t.position();
            rb->body_->SetTransform({p.x, p.y}, t.rotation() * mathf::kDeg2Rad);
            rb->body_->SetAwake(true);
            rb->syncedVersion_ = v;
        }
    }
    for (std::size_t i = 0; i < m.colliders.size(); ++i) {
        Collider* c = m.colliders[i];
        if (!c->isActiveAndEnabled()) continue;
        const Transform& t = c->transform();
        if (!c->dirty_) {
            if (c->rb_) {
                // The difference stays the same when a move of the body raises both versions
                // equally: 14 - 10 and 15 - 11 are both 4, so nothing is rebuilt. If the
                // collider's own transform moves to 15 alone, it is 5 and Build runs. Scale is
                // compared as well, because collider and body on one object always give 0.
                std::uint64_t rel = t.version() - c->rb_->transform().version();
                if (rel == c->builtVersion_ && t.lossyScale() == c->builtScale_) continue;
            } else {
                std::uint64_t v = t.version();
                if (v == c->builtVersion_) continue;
                // A static collider that moved or turned without a change of scale keeps its
                // fixtures, since they are stored relative to its own body; placing that body is
                // enough.
                if (c->ownBody_ && t.lossyScale() == c->builtScale_) {
                    Vec3 p = t.position();
                    c->ownBody_->SetTransform({p.x, p.y}, t.rotation() * mathf::kDeg2Rad);
                    c->builtVersion_ = v;
                    continue;
                }
            }
        }
        Build(c);
    }
}

// Makes the collider's fixtures anew on the nearest registered Rigidbody above it, or on a static
// body of its own when there is none. Pair records stay, unlike in Detach.
void PhysicsWorld::Build(Collider* c) {
    Impl& m = *impl_;
    // Remove the old pieces quietly: contacts carry over by pair, the next pass compares.
    if (!c->pieces_.empty()) {
        for (auto& piece : c->pieces_) c->body_->DestroyFixture(piece.fixture);
        c->pieces_.clear();
    }
    c->dirty_ = false;
    c->layer_ = c->object().layer();
    const Transform& t = c->transform();
    Rigidbody* rb = c->object().GetComponentInParent<Rigidbody>();
    if (rb && !rb->registered_) rb = nullptr;
    // Kept because a collider that changes bodies also changes the mass of the one it leaves.
    Rigidbody* oldRb = c->rb_;
    c->rb_ = rb;
    c->builtScale_ = t.lossyScale();
    // Recorded before the early return below, so a collider of a switched-off body is not built
    // again on every Sync; BodyEnabled marks it when the body comes back.
    c->builtVersion_ = rb ? t.version() - rb->transform().version() : t.version();
    b2Body* body = nullptr;
    if (rb) {
        if (c->ownBody_) {
            // The collider now belongs to a Rigidbody. Its fixtures on the static body were
            // removed above, so no piece points into it.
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
    // Goes from collider space through world space to body space, which bakes offset, rotation and
    // scale into the points. A local (1, 0) on an object at (6, 0) is (7, 0) in the world, and (2,
    // 0) for an unrotated body at (5, 0).
    auto toBody = [&](Vec2 p) {
        Vec3 w = t.TransformPoint({p.x, p.y, 0});
        return b2MulT(bx, b2Vec2(w.x, w.y));
    };
    Vec3 ls = t.lossyScale();
    // A circle cannot be stretched, so it takes the larger scale of the two axes without its sign:
    // (2, -3) gives 3.
    float radiusScale = std::max(std::fabs(ls.x), std::fabs(ls.y));

    b2FixtureDef def;
    // Any equal density would do: it sets how the mass is spread over the shapes, and ApplyMass
    // scales the total.
    def.density = 1;
    def.friction = c->friction_;
    def.restitution = c->bounciness_;
    def.isSensor = c->isTrigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(c);
    // CreateFixture clones the shape, so passing a local one is fine. The bounds stay zero until
    // Bound fills them.
    auto add = [&](const b2Shape& s) {
        def.shape = &s;
        c->pieces_.push_back({body->CreateFixture(&def), {}, {}, false});
    };
    for (const auto& s : shapes) {
        switch (s.kind) {
            case Collider::Shape::Kind::Circle: {
                b2CircleShape circle;
                circle.m_p = toBody(s.center);
                circle.m_radius = s.radius * radiusScale;
                // An object scaled to zero gives no fixture instead of an empty circle.
                if (circle.m_radius > 0) add(circle);
                break;
            }
            case Collider::Shape::Kind::Polygon: {
                std::vector<b2Vec2> pts;
                for (Vec2 p : s.points) pts.push_back(toBody(p));
                // One outline can become several fixtures; pieces too small or too thin for Box2D
                // are left out.
                for (const auto& piece : ConvexPieces(pts)) {
                    b2PolygonShape poly;
                    if (MakePolygon(piece, poly)) add(poly);
                }
                break;
            }
            case Collider::Shape::Kind::Edges: {
                // Joins neighbouring points, so n points give n - 1 edges. The chain is closed
                // only if the last point repeats the first.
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
    if (c->pieces_.empty())
        Log::Warn("physics", "collider on ", c->object().name(), " has no usable shape");
    // Creating fixtures with density makes Box2D recompute the mass, so it is set again once the
    // last piece is in.
    if (rb) ApplyMass(rb);
}

// One fixed step. All events are collected before the first callback runs, so the passes see the
// state the step left and not one a callback has changed.
void PhysicsWorld::Simulate(float dt) {
    Impl& m = *impl_;
    Sync();
    m.world.Step(dt, velocityIterations_, positionIterations_);
    ++stats_.steps;
    // Moving bodies carry their objects.
    for (Rigidbody* rb : m.bodies) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        Transform& t = rb->transform();
        b2Vec2 p = body->GetPosition();
        float deg = body->GetAngle() * mathf::kRad2Deg;
        Vec3 cur = t.position();
        // Writes only on a real difference, so a body at rest leaves its transform alone. The
        // object's z is kept.
        if (std::fabs(cur.x - p.x) > 1e-6f || std::fabs(cur.y - p.y) > 1e-6f)
            t.SetPosition({p.x, p.y, cur.z});
        if (std::fabs(t.rotation() - deg) > 1e-4f) t.SetRotation(deg);
        // Taken after the write. Otherwise Sync would take this move for one made by hand and
        // teleport the body on the next step.
        rb->syncedVersion_ = t.version();
    }
    m.events.clear();
    m.TriggerPass();
    m.CollisionPass();
    Dispatch();
}

// Delivers the queued events. Any callback may change the world, so each event is checked against
// the current state, and the records are updated before components are told.
void PhysicsWorld::Dispatch() {
    Impl& m = *impl_;
    std::vector<Impl::Event> events;
    // The queue is moved into a local, so the loop does not depend on m.events while callbacks
    // run.
    events.swap(m.events);
    for (const auto& e : events) {
        Collider* a = m.Find(e.a);
        Collider* b = m.Find(e.b);
        if (!a || !b) continue;
        switch (e.kind) {
            case Impl::Kind::TriggerExit: {
                auto& list = a->owned_;
                auto it = std::lower_bound(
                    list.begin(), list.end(), b->id_,
                    [](const Collider::Partner& p, std::uint32_t v) { return p.id < v; });
                if (it == list.end() || it->id != b->id_) break;  // already ended
                // Removed on both sides before the callbacks, so a Detach from within one does not
                // send this exit again.
                list.erase(it);
                auto& back = b->ownedBy_;
                back.erase(std::remove(back.begin(), back.end(), a), back.end());
                ++stats_.triggerExits;
                TellBoth(a, b, Call::TriggerExit);
                break;
            }
            case Impl::Kind::TriggerEnter: {
                // A callback before this one may have switched either side off.
                if (a->pieces_.empty() || b->pieces_.empty() || !a->isTrigger_) break;
                auto& list = a->owned_;
                auto it = std::lower_bound(
                    list.begin(), list.end(), b->id_,
                    [](const Collider::Partner& p, std::uint32_t v) { return p.id < v; });
                if (it != list.end() && it->id == b->id_) break;
                // Inserting at the lower bound keeps owned_ sorted, which the merge in TriggerPass
                // and the searches by id rely on.
                list.insert(it, {b->id_, b});
                b->ownedBy_.push_back(a);
                ++stats_.triggerEnters;
                TellBoth(a, b, Call::TriggerEnter);
                break;
            }
            case Impl::Kind::CollisionEnter: {
                auto it = m.contacts.find(PairKey(a->id_, b->id_));
                // The pair may be gone, because a callback detached one of the colliders after the
                // event was queued.
                if (it == m.contacts.end() || it->second.reported) break;
                it->second.reported = true;
                ++stats_.collisionEnters;
                TellBoth(a, b, Call::CollisionEnter);
                break;
            }
            case Impl::Kind::CollisionExit: {
                auto it = m.contacts.find(PairKey(a->id_, b->id_));
                // An exit counts only if its enter was delivered and no fixture pair is touching
                // now.
                if (it == m.contacts.end() || !it->second.reported || it->second.touch > 0) break;
                m.contacts.erase(it);
                ++stats_.collisionExits;
                TellBoth(a, b, Call::CollisionExit);
                break;
            }
        }
    }
}

// Runs as many fixed steps as the elapsed time holds and carries the rest over. With a step of
// 0.02, a frame of 0.05 gives two steps and leaves 0.01. A paused frame with no elapsed time does
// nothing.
void PhysicsWorld::BeforeUpdate() {
    float dt = Time::deltaTime;
    if (dt <= 0) return;
    accumulator_ += dt;
    int n = 0;
    // The small allowance lets a sum that rounding left just short of a step count as a full one.
    // It can take the accumulator slightly below zero, which is corrected after the loop.
    while (accumulator_ + 1e-7 >= fixedStep_) {
        if (n == maxSteps_) {
            accumulator_ = 0;  // too far behind: drop the rest rather than spiral
            break;
        }
        Simulate(fixedStep_);
        accumulator_ -= fixedStep_;
        ++n;
    }
    if (accumulator_ < 0) accumulator_ = 0;
}

// Drops leftover time, pairs and events without calling components. If Box2D later ends one of the
// forgotten contacts, Touch ignores it.
void PhysicsWorld::OnClear() {
    accumulator_ = 0;
    impl_->contacts.clear();
    impl_->events.clear();
}

// ---------------------------------------------------------------- queries

namespace {
bool Accept(const Collider* c, int mask, bool triggers) {
    return LayerIn(mask, c->layer()) && (triggers || !c->isTrigger());
}

struct PointQuery : b2QueryCallback {
    // TestPoint is false for edge shapes, so point queries do not find colliders made of edges.
    // found may hold a collider more than once.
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

struct ShapeQuery : b2QueryCallback {
    // Given in world coordinates, hence the identity transform in the test. The tree's boxes are
    // padded, so Gap makes the decision.
    const b2Shape* shape;
    int mask;
    bool triggers;
    std::vector<Collider*> found;
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = FromFixture(f);
        if (!Accept(c, mask, triggers)) return true;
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
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        Collider* c = FromFixture(f);
        // To Box2D, -1 means ignore this fixture and 1 means go on without shortening the ray.
        // Hits are therefore all collected, but in no set order.
        if (!Accept(c, mask, triggers)) return -1;
        hits.push_back(
            {c, &c->object(), c->attachedRigidbody(), {p.x, p.y}, {n.x, n.y}, fraction * length});
        return 1;
    }
};

// Oldest collider first, each once.
std::vector<Collider*> Unique(std::vector<Collider*> list, const std::vector<Collider*>& order) {
    // Walks the registration order and not the hits, which sorts and removes repeats at once.
    std::vector<Collider*> out;
    for (Collider* c : order)
        if (std::find(list.begin(), list.end(), c) != list.end()) out.push_back(c);
    return out;
}
}  // namespace

std::vector<RaycastHit> PhysicsWorld::RayCastAll(Vec2 origin, Vec2 direction, float distance,
                                                 int layerMask, bool includeTriggers) {
    // Picks up transforms changed since the last step, so the query matches where objects are now.
    Sync();
    Vec2 dir = direction.Normalized();
    // Without a direction there is no ray, and not even colliders at the origin are returned.
    if (dir.x == 0 && dir.y == 0) return {};
    RayQuery rq;
    rq.mask = layerMask;
    rq.triggers = includeTriggers;
    rq.length = distance;
    // Box2D does not see a ray leave a shape it starts in: those are hits at distance 0.
    PointQuery inside;
    inside.point = {origin.x, origin.y};
    inside.mask = layerMask;
    inside.triggers = includeTriggers;
    b2AABB box;
    box.lowerBound = {origin.x - kTouch, origin.y - kTouch};
    box.upperBound = {origin.x + kTouch, origin.y + kTouch};
    impl_->world.QueryAABB(&inside, box);
    for (Collider* c : inside.found)
        rq.hits.push_back({c, &c->object(), c->attachedRigidbody(), origin, -dir, 0});
    // Box2D needs a ray with length. At distance 0 the colliders around the origin are still
    // returned.
    if (distance > 0) {
        Vec2 end = origin + dir * distance;
        impl_->world.RayCast(&rq, {origin.x, origin.y}, {end.x, end.y});
    }
    // Nearest hit of each collider, nearest first.
    std::sort(rq.hits.begin(), rq.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances fall back to the id, so ties come out in the same order on each call.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->id_ < b.collider->id_;
    });
    std::vector<RaycastHit> out;
    for (const auto& h : rq.hits) {
        bool seen = false;
        // The list is sorted, so the first hit seen for a collider is its nearest.
        for (const auto& o : out) seen = seen || o.collider == h.collider;
        if (!seen) out.push_back(h);
    }
    return out;
}

// Takes the front of the full sorted list; without a hit the result is a default RaycastHit.
RaycastHit PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                 bool includeTriggers) {
    auto all = RayCastAll(origin, direction, distance, layerMask, includeTriggers);
    return all.empty() ? RaycastHit{} : all.front();
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, int layerMask,
                                                     bool includeTriggers) {
    Sync();
    PointQuery q;
    q.point = {point.x, point.y};
    q.mask = layerMask;
    q.triggers = includeTriggers;
    b2AABB box;
    box.lowerBound = {point.x - kTouch, point.y - kTouch};
    box.upperBound = {point.x + kTouch, point.y + kTouch};
    impl_->world.QueryAABB(&q, box);
    return Unique(std::move(q.found), impl_->colliders);
}

// With several colliders under the point, the one registered first wins.
Collider* PhysicsWorld::OverlapPoint(Vec2 point, int layerMask, bool includeTriggers) {
    auto all = OverlapPointAll(point, layerMask, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

// shapePtr must point to a Box2D shape whose points are already in world coordinates. The tree
// narrows the candidates by the shape's bounds, and ShapeQuery then measures each one.
std::vector<Collider*> PhysicsWorld::OverlapShape(const void* shapePtr, int layerMask,
                                                  bool includeTriggers) {
    const auto* shape = static_cast<const b2Shape*>(shapePtr);
    Sync();
    ShapeQuery q;
    q.shape = shape;
    q.mask = layerMask;
    q.triggers = includeTriggers;
    b2Transform id;
    id.SetIdentity();
    b2AABB box;
    shape->ComputeAABB(&box, id, 0);
    impl_->world.QueryAABB(&q, box);
    return Unique(std::move(q.found), impl_->colliders);
}

std::vector<Collider*> PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                   int layerMask, bool includeTriggers) {
    // A box without area finds nothing, unlike a circle without radius, which turns into a point
    // query.
    if (size.x <= 0 || size.y <= 0) return {};
    b2PolygonShape box;
    // SetAsBox takes half sizes: a size of (4, 2) is passed as 2 and 1. The angle comes in
    // degrees.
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
    // The point test does not see edges, so a radius of 0 can miss an edge collider that a tiny
    // positive radius would find.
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
