#include "engine/physics/physics_world.hpp"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/rigidbody.hpp"

namespace eng {

namespace {
// Shapes closer than this count as touching (Box2D's own skin is ignored).
constexpr float kTouch = 1e-4f;
// Box2D welds points closer than half a linear slop; stay clear of that.
constexpr float kWeld = 0.003f;
constexpr float kMinArea = 1e-5f;

// A polygon grown by more than Box2D's own skin (a capsule's outline).
bool IsRounded(const b2Shape* s) {
    return s->GetType() == b2Shape::e_polygon && s->m_radius > 2 * b2_polygonRadius;
}

Collider* FromFixture(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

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
        for (int i = 0; i < m_count; ++i) most = std::max(most, b2Dot(m_normals[i], q - m_vertices[i]));
        if (most <= 0) return true;
        if (most > m_radius) return false;
        for (int i = 0; i < m_count; ++i) {
            b2Vec2 a = m_vertices[i], b = m_vertices[i + 1 < m_count ? i + 1 : 0];
            b2Vec2 ab = b - a;
            float t = std::clamp(b2Dot(q - a, ab) / std::max(b2Dot(ab, ab), b2_epsilon), 0.0f, 1.0f);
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
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance - CoreRadius(a) - CoreRadius(b);
}

bool LayerIn(int mask, int layer) {
    return (static_cast<std::uint32_t>(mask) >> static_cast<unsigned>(layer)) & 1u;
}
}  // namespace

// ---------------------------------------------------------------- the trigger pass's pair table

namespace {
// Pair index by pair key, open addressing: the pass looks pairs up only when boxes newly meet.
class PairTable {
  public:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    std::uint32_t Find(std::uint64_t key) const {
        if (slots_.empty()) return kNone;
        for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return slots_[i].value;
            if (slots_[i].key == 0) return kNone;
        }
    }
    // The key must not be in the table yet (keys are never 0: ids start at 1).
    void Insert(std::uint64_t key, std::uint32_t value) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        std::size_t i = Hash(key) & mask_;
        while (slots_[i].key != 0) i = (i + 1) & mask_;
        slots_[i] = {key, value};
        ++count_;
    }
    void Erase(std::uint64_t key) {
        if (slots_.empty()) return;
        std::size_t i = Hash(key) & mask_;
        while (slots_[i].key != key) {
            if (slots_[i].key == 0) return;
            i = (i + 1) & mask_;
        }
        // Shift later keys of the run back so that no probe stops short of them.
        for (std::size_t j = (i + 1) & mask_; slots_[j].key != 0; j = (j + 1) & mask_) {
            std::size_t home = Hash(slots_[j].key) & mask_;
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i].key = 0;
        --count_;
    }

  private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t value = 0;
    };
    static std::size_t Hash(std::uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const Slot& s : old)
            if (s.key != 0) Insert(s.key, s.value);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0, count_ = 0;
};

// How far a trigger-pass box reaches past its shape, and how far ahead of its motion (in
// steps): a walking unit rejoins the tree every few steps instead of every step.
constexpr float kFatMargin = 0.2f;
constexpr float kFatLead = 2.0f;  // b2DynamicTree leads by 4 displacements on top of this
}  // namespace

// ---------------------------------------------------------------- Impl

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        Kind kind;
        std::uint32_t a, b;  // collider ids (for triggers: the owner, then the other)
        std::uint32_t pair;  // trigger events: the pair's index
        std::uint64_t order() const { return (std::uint64_t{a} << 32) | b; }
    };
    struct Contact {
        Collider* a;
        Collider* b;
        int touch = 0;
        bool reported = false;
        bool began = false;
    };

    // The trigger pass's view of a collider: one box in its own tree and what decides whom it
    // may pair with.
    struct Entry {
        b2Vec2 lastCenter;
        Collider* c = nullptr;  // none: a free slot
        const b2Body* body = nullptr;
        std::uint32_t id = 0;
        std::uint32_t layerBit = 0, mask = 0;
        std::int32_t proxy = b2_nullNode;
        float angle = 0;  // its body's, when last bounded
        bool trigger = false, active = false;
        bool fresh = true;  // new in the tree or its filter changed: meet everyone again
        b2Transform at{b2Vec2(0, 0), b2Rot(0)};  // its body's place, when last bounded
    };
    // What the per-pair test reads, by slot, packed so that every collider's fits in cache.
    // A switched-off collider's boxes are empty and meet nothing.
    struct alignas(32) Hot {
        Vec2 lo, hiTouch;  // tight bounds this step, the upper corner pushed out by kTouch
        b2AABB fat;        // the proxy's box in the tree
    };
    // A pair that may touch: the boxes in the tree meet and the filter lets them pair. Every
    // reported pair stays one until its exit is handed out.
    static constexpr std::uint32_t kFree = ~std::uint32_t{0};
    //
    // A pair's answer holds while its two colliders' bounds have not moved further (summed over
    // both, see `travel`) than the margin its last test found: the test is skipped until then
    // (see Sweep).
    struct Pair {
        std::uint32_t a = kFree;  // entry slots: the owner (a trigger), the other
        std::uint32_t b : 27 = 0;
        std::uint32_t reported : 1 = 0;
        std::uint32_t touching : 1 = 0;  // what the last test found
        std::uint32_t blocked : 1 = 0;   // the layers or a shared body keep them apart now
        std::uint32_t leaving : 1 = 0;   // kept past its boxes parting, for its exit: in `leaving`
    };
    static constexpr double kRetest = -1e300;
    // What the pass's sweep reads of a pair, kept apart by pair index: skip its test while
    // gate[sideA] + gate[sideB] stays at or below `until` (sideA and sideB pick its slots'
    // gates for a pair that touches or one apart: 2 * slot + touching). A free pair reads slot
    // 0 and passes whatever.
    struct Sweep {
        double until = kRetest;
        std::uint32_t sideA = 0, sideB = 0;
    };
    static constexpr double kIdle = std::numeric_limits<double>::infinity();
    struct Moved {
        std::uint32_t slot;
        bool fresh;
        std::uint32_t known;  // a fresh entry's pairs from before (the first in its list)
        b2AABB oldFat;
    };

    b2World world{b2Vec2(0, -20)};
    static constexpr unsigned kLayers = 32;
    std::vector<Collider*> colliders;         // registration order
    std::vector<Collider*> byLayer[kLayers];  // by the layer of each collider's object
    std::vector<Rigidbody*> bodies;
    std::unordered_map<std::uint32_t, Collider*> byId;
    std::map<std::uint64_t, Contact> contacts;  // solid pairs Box2D brought into touch
    // The contacts the next collision pass must look at: touched since, or with a report out
    // (a contact that keeps touching, reported, has nothing to say).
    std::vector<std::uint64_t> contactChanges;
    std::vector<Event> events;
    std::uint32_t nextId = 1;
    std::uint64_t layersVersion = 0;

    b2DynamicTree tree;
    std::vector<Entry> entries;
    std::vector<Hot> hot;
    std::vector<std::uint8_t> isBox;      // by slot: one upright rectangle, bounds are exact
    std::vector<std::uint32_t> moveMark;  // by slot: 1 + its place in `moved` this pass, or 0
    // By slot: how far its bounds have moved in all (the largest corner coordinate change,
    // summed over steps), and whether its pairs must be tested this pass whatever the travel
    // (it came back, was rebuilt, or its shape stopped or started being a plain box).
    std::vector<double> travel;
    std::vector<std::uint8_t> retest;
    // By slot, two of them: its travel as pairs that touch and pairs apart compare it with
    // `until` this pass, or infinity when such a pair must be tested whatever its margin (see
    // TriggerPass). One read per side is what the pass spends on a pair that keeps its answer.
    std::vector<double> gate;
    std::vector<std::uint32_t> freeEntries;
    std::vector<std::vector<std::uint32_t>> entryPairs;  // pairs of each entry, by slot
    std::vector<Pair> pairs;
    std::vector<Sweep> sweep;  // by pair
    std::vector<std::uint32_t> pairCount;  // by slot: its live pairs
    std::vector<std::uint32_t> freePairs;
    // The pairs kept although their boxes in the tree parted (their exits were due): the
    // only pairs that boxes meeting anew may find already there, unless one side is fresh.
    PairTable leaving;
    std::vector<Moved> moved;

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
        return PhysicsLayers::Collides(a->layer_, b->layer_);
    }
    void BeginContact(b2Contact* c) override { Touch(c, +1); }
    void EndContact(b2Contact* c) override { Touch(c, -1); }
    void Touch(b2Contact* c, int d) {
        Collider* a = FromFixture(c->GetFixtureA());
        Collider* b = FromFixture(c->GetFixtureB());
        if (a == b) return;
        if (a->id_ > b->id_) std::swap(a, b);
        std::uint64_t key = PairKey(a->id_, b->id_);
        auto it = contacts.find(key);
        if (it == contacts.end()) {
            if (d < 0) return;
            it = contacts.emplace(key, Contact{a, b}).first;
            ++a->contacts_;
            ++b->contacts_;
        }
        it->second.touch += d;
        if (d > 0) it->second.began = true;
        contactChanges.push_back(key);
        if (it->second.touch <= 0 && !it->second.reported && !it->second.began) EraseContact(it);
    }

    // Every contact entry counts on both its colliders, so that a collider without any needs
    // no search when it goes.
    std::map<std::uint64_t, Contact>::iterator EraseContact(
        std::map<std::uint64_t, Contact>::iterator it) {
        --it->second.a->contacts_;
        --it->second.b->contacts_;
        return contacts.erase(it);
    }

    Collider* Find(std::uint32_t id) const {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }

    // ------------------------------------------------ entries and pairs

    static Hot Nowhere() {
        constexpr float kFar = 1e30f;
        Hot h;
        h.lo = {kFar, kFar};
        h.hiTouch = {-kFar, -kFar};
        h.fat.lowerBound = {kFar, kFar};
        h.fat.upperBound = {-kFar, -kFar};
        return h;
    }

    static bool Blocked(const Entry& owner, const Entry& other) {
        return !(owner.mask & other.layerBit) || owner.body == other.body;
    }

    void AddEntry(Collider* c) {
        std::uint32_t slot;
        if (!freeEntries.empty()) {
            slot = freeEntries.back();
            freeEntries.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(entries.size());
            entries.emplace_back();
            hot.emplace_back();
            isBox.push_back(0);
            moveMark.push_back(0);
            travel.push_back(0);
            retest.push_back(1);
            gate.push_back(0);
            gate.push_back(0);
            entryPairs.emplace_back();
            pairCount.push_back(0);
        }
        entries[slot] = Entry{};
        hot[slot] = Nowhere();
        entries[slot].c = c;
        entries[slot].id = c->id_;
        c->slot_ = static_cast<int>(slot);
    }

    // The collider is going: its pairs are gone already.
    void RemoveEntry(Collider* c) {
        if (c->slot_ < 0) return;
        auto slot = static_cast<std::uint32_t>(c->slot_);
        DropPairs(slot, nullptr);
        Entry& e = entries[slot];
        if (e.proxy != b2_nullNode) tree.DestroyProxy(e.proxy);
        e = Entry{};
        hot[slot] = Nowhere();
        freeEntries.push_back(slot);
        c->slot_ = -1;
    }

    void AddPair(std::uint32_t a, std::uint32_t b) {
        std::uint32_t i;
        if (!freePairs.empty()) {
            i = freePairs.back();
            freePairs.pop_back();
        } else {
            i = static_cast<std::uint32_t>(pairs.size());
            pairs.emplace_back();
            sweep.emplace_back();
        }
        pairs[i] = Pair{};
        pairs[i].a = a;
        pairs[i].b = b & 0x7ffffffu;
        sweep[i] = {kRetest, 2 * a, 2 * b};  // not touching yet
        entryPairs[a].push_back(i);
        entryPairs[b].push_back(i);
        ++pairCount[a];
        ++pairCount[b];
    }

    // Whether list item i of the slot still names one of its pairs (lists are tidied lazily).
    bool Holds(std::uint32_t slot, std::uint32_t i) const {
        const Pair& p = pairs[i];
        return p.a != kFree && (p.a == slot || p.b == slot);
    }

    // Drops the list items of ended pairs (and repeats) once they outnumber the live ones.
    void Tidy(std::uint32_t slot) {
        auto& list = entryPairs[slot];
        if (list.size() <= 2 * std::size_t{pairCount[slot]} + 32) return;
        std::size_t n = 0;
        for (std::uint32_t i : list)
            if (Holds(slot, i)) list[n++] = i;
        list.resize(n);
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }

    // Ends a pair. The entries' lists keep its number until they are tidied.
    void RemovePair(std::uint32_t i) {
        Pair& p = pairs[i];
        if (p.leaving) leaving.Erase(PairKey(entries[p.a].id, entries[p.b].id));
        --pairCount[p.a];
        --pairCount[p.b];
        p = Pair{};
        sweep[i] = {kIdle, 0, 0};
        freePairs.push_back(i);
    }

    // Ends every pair of the entry; the reported ones go to `ended` as (owner, other): those
    // it owns first by the other's id, then those owned by others by the owner's id.
    void DropPairs(std::uint32_t slot, std::vector<std::pair<Collider*, Collider*>>* ended) {
        auto& list = entryPairs[slot];
        if (ended) {
            std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;  // (sort key, pair)
            for (std::uint32_t i : list) {
                if (!Holds(slot, i)) continue;
                const Pair& p = pairs[i];
                if (!p.reported) continue;
                bool owns = p.a == slot;
                std::uint32_t other = entries[owns ? p.b : p.a].id;
                keys.push_back({other, i});
                if (!owns) keys.back().first |= 0x80000000u;  // after the owned ones
            }
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            for (auto [k, i] : keys)
                ended->push_back({entries[pairs[i].a].c, entries[pairs[i].b].c});
        }
        for (std::uint32_t i : list)
            if (Holds(slot, i)) RemovePair(i);  // a repeat finds it ended already
        list.clear();
    }

    // ------------------------------------------------ bounds

    // Tight world bounds of each piece, and the plain forms the exact test has short cuts for.
    static void Bound(Collider* c) {
        const b2Transform& xf = c->body_->GetTransform();
        bool first = true;
        c->singleBox_ = false;
        for (auto& piece : c->pieces_) {
            const b2Shape* s = piece.shape;
            b2Vec2 lo, hi;
            piece.form = Collider::Piece::Form::Other;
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
                if (IsRounded(poly)) {
                    b2Vec2 r(poly->m_radius, poly->m_radius);
                    lo -= r;
                    hi += r;
                } else if (poly->m_count == 4) {
                    // Every corner on the bounds: an upright rectangle, the bounds are exact.
                    bool box = true;
                    for (int i = 0; i < 4 && box; ++i) {
                        bool onX =
                            std::fabs(v[i].x - lo.x) < 1e-5f || std::fabs(v[i].x - hi.x) < 1e-5f;
                        bool onY =
                            std::fabs(v[i].y - lo.y) < 1e-5f || std::fabs(v[i].y - hi.y) < 1e-5f;
                        box = onX && onY;
                    }
                    if (box) piece.form = Collider::Piece::Form::Box;
                }
            } else if (s->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(s);
                b2Vec2 p = b2Mul(xf, circle->m_p), r(circle->m_radius, circle->m_radius);
                lo = p - r;
                hi = p + r;
                piece.form = Collider::Piece::Form::Circle;
                piece.center = {p.x, p.y};
                piece.radius = circle->m_radius;
            } else {
                const auto* e = static_cast<const b2EdgeShape*>(s);
                b2Vec2 v1 = b2Mul(xf, e->m_vertex1), v2 = b2Mul(xf, e->m_vertex2);
                lo = b2Min(v1, v2);
                hi = b2Max(v1, v2);
                piece.form = Collider::Piece::Form::Segment;
                piece.center = {v1.x, v1.y};
                piece.end = {v2.x, v2.y};
            }
            piece.lo = {lo.x, lo.y};
            piece.hi = {hi.x, hi.y};
            c->singleBox_ =
                first && piece.form == Collider::Piece::Form::Box && c->pieces_.size() == 1;
            if (first) {
                c->lo_ = piece.lo;
                c->hi_ = piece.hi;
                first = false;
            } else {
                c->lo_ = {std::min(c->lo_.x, lo.x), std::min(c->lo_.y, lo.y)};
                c->hi_ = {std::max(c->hi_.x, hi.x), std::max(c->hi_.y, hi.y)};
            }
        }
    }

    static bool BoxesMeet(Vec2 alo, Vec2 ahi, Vec2 blo, Vec2 bhi) {
        return alo.x <= bhi.x + kTouch && blo.x <= ahi.x + kTouch && alo.y <= bhi.y + kTouch &&
               blo.y <= ahi.y + kTouch;
    }

    static bool Inside(const Collider::Piece& in, const Collider::Piece& box) {
        return box.lo.x <= in.lo.x && in.hi.x <= box.hi.x && box.lo.y <= in.lo.y &&
               in.hi.y <= box.hi.y;
    }

    // Squared distance from a point to a rectangle and to a segment.
    static float BoxDistance2(Vec2 p, Vec2 lo, Vec2 hi) {
        float dx = std::max(std::max(lo.x - p.x, 0.0f), p.x - hi.x);
        float dy = std::max(std::max(lo.y - p.y, 0.0f), p.y - hi.y);
        return dx * dx + dy * dy;
    }
    static float SegmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
        Vec2 ab = b - a, ap = p - a;
        float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
        Vec2 d = ap - ab * t;
        return d.x * d.x + d.y * d.y;
    }
    // Whether a segment crosses a rectangle (clipped against its two slabs).
    static bool SegmentCrossesBox(Vec2 a, Vec2 b, Vec2 lo, Vec2 hi) {
        float t0 = 0, t1 = 1;
        const float from[2] = {a.x, a.y}, delta[2] = {b.x - a.x, b.y - a.y};
        const float low[2] = {lo.x, lo.y}, high[2] = {hi.x, hi.y};
        for (int k = 0; k < 2; ++k) {
            if (delta[k] == 0) {
                if (from[k] < low[k] || from[k] > high[k]) return false;
                continue;
            }
            float u = (low[k] - from[k]) / delta[k], v = (high[k] - from[k]) / delta[k];
            if (u > v) std::swap(u, v);
            t0 = std::max(t0, u);
            t1 = std::min(t1, v);
            if (t0 > t1) return false;
        }
        return true;
    }

    // How far (summed over both sides, see `travel`) two touching pieces may still move apart
    // and touch, when neither turns nor changes: their displacement in any direction is at most
    // that travel per axis, so at most sqrt(2) times it. Float rounding gets kFloatGuard.
    static constexpr double kFloatGuard = 1e-4;
    static constexpr double kInvSqrt2 = 0.70710678118654752;
    static double Hold(double reach, double dist2) {
        return (reach - std::sqrt(dist2)) * kInvSqrt2 - kFloatGuard;
    }
    // The same for a signed distance (below 0: that deep inside).
    static double HoldSigned(double reach, double dist) {
        return (reach - dist) * kInvSqrt2 - kFloatGuard;
    }

    // Whether two pieces whose bounds meet touch: plain forms directly, the rest through GJK.
    // `hold` gets how long a touch is sure to hold (below 0: test again next step).
    static bool PiecesTouch(const Collider::Piece& a, const Collider::Piece& b,
                            const b2Transform& xa, const b2Transform& xb, double& hold) {
        using Form = Collider::Piece::Form;
        hold = -1;
        if (a.form == Form::Box && b.form == Form::Box) {
            double m = std::min(
                std::min(double{b.hi.x} + kTouch - a.lo.x, double{a.hi.x} + kTouch - b.lo.x),
                std::min(double{b.hi.y} + kTouch - a.lo.y, double{a.hi.y} + kTouch - b.lo.y));
            hold = m - kFloatGuard;
            return true;
        }
        if (a.form == Form::Circle && b.form == Form::Circle) {
            float dx = a.center.x - b.center.x, dy = a.center.y - b.center.y;
            float reach = a.radius + b.radius + kTouch;
            float d2 = dx * dx + dy * dy;
            if (d2 > reach * reach) return false;
            hold = Hold(reach, d2);
            return true;
        }
        if (a.form == Form::Box || b.form == Form::Box) {
            const Collider::Piece& box = a.form == Form::Box ? a : b;
            const Collider::Piece& other = a.form == Form::Box ? b : a;
            if (other.form == Form::Circle) {
                float reach = other.radius + kTouch;
                float d2 = BoxDistance2(other.center, box.lo, box.hi);
                if (d2 > reach * reach) return false;
                hold = Hold(reach, d2);
                return true;
            }
            if (other.form == Form::Segment) {
                // Apart, the nearest points are an end of the segment or a corner of the box.
                Vec2 p = other.center, q = other.end;
                if (SegmentCrossesBox(p, q, box.lo, box.hi)) return true;
                float d2 =
                    std::min(BoxDistance2(p, box.lo, box.hi), BoxDistance2(q, box.lo, box.hi));
                for (Vec2 corner :
                     {box.lo, box.hi, Vec2{box.lo.x, box.hi.y}, Vec2{box.hi.x, box.lo.y}})
                    d2 = std::min(d2, SegmentDistance2(corner, p, q));
                return d2 <= kTouch * kTouch;
            }
            if (Inside(other, box)) {
                hold = std::min(
                           std::min(double{other.lo.x} - box.lo.x, double{box.hi.x} - other.hi.x),
                           std::min(double{other.lo.y} - box.lo.y, double{box.hi.y} - other.hi.y)) -
                       kFloatGuard;
                return true;
            }
        }
        if ((a.form == Form::Circle && b.form == Form::Segment) ||
            (a.form == Form::Segment && b.form == Form::Circle)) {
            const Collider::Piece& circle = a.form == Form::Circle ? a : b;
            const Collider::Piece& seg = a.form == Form::Circle ? b : a;
            float reach = circle.radius + kTouch;
            return SegmentDistance2(circle.center, seg.center, seg.end) <= reach * reach;
        }
        if (IsRounded(a.shape) || IsRounded(b.shape)) {
            float gap = Gap(a.shape, xa, b.shape, xb);
            if (gap > kTouch) return false;
            hold = HoldSigned(kTouch, gap);
            return true;
        }
        const bool polyA = a.shape->GetType() == b2Shape::e_polygon;
        const bool polyB = b.shape->GetType() == b2Shape::e_polygon;
        if (polyA && (polyB || b.form == Form::Circle)) return PolygonTouch(a, xa, b, xb, hold);
        if (polyB && a.form == Form::Circle) return PolygonTouch(b, xb, a, xa, hold);
        return Gap(a.shape, xa, b.shape, xb) <= kTouch;
    }

    // A polygon (any turn) against a polygon or a circle. A circle is measured exactly; two
    // polygons clearly apart on one of their sides' normals, or apart on none, need no GJK.
    static bool PolygonTouch(const Collider::Piece& a, const b2Transform& xa,
                             const Collider::Piece& b, const b2Transform& xb, double& hold) {
        const auto* pa = static_cast<const b2PolygonShape*>(a.shape);
        b2Vec2 va[b2_maxPolygonVertices], na[b2_maxPolygonVertices];
        for (int i = 0; i < pa->m_count; ++i) {
            va[i] = b2Mul(xa, pa->m_vertices[i]);
            na[i] = b2Mul(xa.q, pa->m_normals[i]);
        }
        if (b.shape->GetType() == b2Shape::e_circle) {
            b2Vec2 c{b.center.x, b.center.y};
            float reach = b.radius + kTouch;
            float most = -1e30f;  // how far the centre is out past the farthest side
            for (int i = 0; i < pa->m_count; ++i) most = std::max(most, b2Dot(na[i], c - va[i]));
            if (most <= 0) {  // the centre is inside, at least that deep
                hold = HoldSigned(reach, most);
                return true;
            }
            if (most > reach) return false;
            float d2 = 1e30f;
            for (int i = 0; i < pa->m_count; ++i) {
                b2Vec2 p = va[i], q = va[i + 1 < pa->m_count ? i + 1 : 0];
                d2 = std::min(d2, SegmentDistance2(b.center, {p.x, p.y}, {q.x, q.y}));
            }
            if (d2 > reach * reach) return false;
            hold = Hold(reach, d2);
            return true;
        }
        const auto* pb = static_cast<const b2PolygonShape*>(b.shape);
        b2Vec2 vb[b2_maxPolygonVertices], nb[b2_maxPolygonVertices];
        for (int i = 0; i < pb->m_count; ++i) {
            vb[i] = b2Mul(xb, pb->m_vertices[i]);
            nb[i] = b2Mul(xb.q, pb->m_normals[i]);
        }
        // The largest gap along a side's normal: a lower bound of the distance, and no gap
        // along any side means they overlap.
        auto most = [](const b2Vec2* v, const b2Vec2* n, int count, const b2Vec2* w, int wc) {
            float best = -1e30f;
            for (int i = 0; i < count; ++i) {
                float least = 1e30f;
                for (int j = 0; j < wc; ++j) least = std::min(least, b2Dot(n[i], w[j] - v[i]));
                best = std::max(best, least);
            }
            return best;
        };
        float sep = std::max(most(va, na, pa->m_count, vb, pb->m_count),
                             most(vb, nb, pb->m_count, va, pa->m_count));
        if (sep > 2 * kTouch) return false;
        if (sep < -kTouch) {
            // Convex shapes: the least overlap along the sides' normals is how far apart
            // either must move to part.
            hold = HoldSigned(kTouch, sep);
            return true;
        }
        return Gap(a.shape, xa, b.shape, xb) <= kTouch;
    }

    // The exact shapes, once their bounds meet; `hold` as for PiecesTouch, for the best witness.
    static bool Overlap(const Collider* a, const Collider* b, double& hold) {
        const b2Transform& xa = a->body_->GetTransform();
        const b2Transform& xb = b->body_->GetTransform();
        bool touch = false;
        hold = -1;
        for (const auto& pa : a->pieces_)
            for (const auto& pb : b->pieces_) {
                if (!BoxesMeet(pa.lo, pa.hi, pb.lo, pb.hi)) continue;
                double h;
                if (!PiecesTouch(pa, pb, xa, xb, h)) continue;
                touch = true;
                hold = std::max(hold, h);
                if (hold > 0.05) return true;  // sure for a while: enough
            }
        return touch;
    }

    // ------------------------------------------------ the pass

    // Brings each collider's entry up to this step; those whose box left its place in the
    // tree (or that are new there) go to `moved`.
    void Refresh() {
        for (const Moved& mv : moved) moveMark[mv.slot] = 0;
        moved.clear();
        std::fill(retest.begin(), retest.end(), std::uint8_t{0});
        for (std::uint32_t slot = 0; slot < entries.size(); ++slot) {
            Entry& e = entries[slot];
            Collider* c = e.c;
            if (!c) continue;
            // Nothing of it changes while its body keeps its place: a rebuild, a detach or a
            // new body makes the entry fresh, and a body switched off detaches it. This reads
            // the entry and the body only (most of a crowd stands still).
            if (e.active && !e.fresh && e.body->IsEnabled()) {
                const b2Transform& xf = e.body->GetTransform();
                if (xf.p == e.at.p && xf.q.s == e.at.q.s && xf.q.c == e.at.q.c) continue;
            }
            Hot& h = hot[slot];
            bool wasActive = e.active;
            e.active = !c->pieces_.empty() && c->body_ && c->body_->IsEnabled();
            if (!e.active) {
                if (e.proxy != b2_nullNode) tree.DestroyProxy(e.proxy);
                e.proxy = b2_nullNode;
                e.fresh = true;
                h = Nowhere();
                retest[slot] = 1;
                continue;
            }
            Bound(c);
            Vec2 lo = c->lo_, hiTouch{c->hi_.x + kTouch, c->hi_.y + kTouch};
            // The travel of the bounds is the travel of every piece while the body keeps its
            // angle. A turn moves no point of the shape further than its reach from the body's
            // origin times the angle, on top of the origin's own move: that bound is the
            // travel of a turned body (so a slow turn spends its pairs' margins, not their
            // answers).
            float angle = c->body_->GetAngle();
            b2Vec2 origin = c->body_->GetPosition();
            bool turned = angle != e.angle;
            float lastAngle = e.angle;
            b2Vec2 lastOrigin = e.at.p;
            e.angle = angle;
            e.at = c->body_->GetTransform();
            if (wasActive && !e.fresh && isBox[slot] == c->singleBox_) {
                // Measured on the very numbers the test compares, in double: exact.
                double d = std::max(
                    std::max(std::fabs(double{lo.x} - h.lo.x), std::fabs(double{lo.y} - h.lo.y)),
                    std::max(std::fabs(double{hiTouch.x} - h.hiTouch.x),
                             std::fabs(double{hiTouch.y} - h.hiTouch.y)));
                if (turned) {
                    double dx = double{origin.x} - lastOrigin.x, dy = double{origin.y} - lastOrigin.y;
                    double swing = std::sqrt(dx * dx + dy * dy) +
                                   double{c->reach_} * std::fabs(double{angle} - lastAngle);
                    d = std::max(d, swing * (1 + 1e-6) + kFloatGuard);
                }
                travel[slot] += d;
            } else {
                retest[slot] = 1;
            }
            h.lo = lo;
            h.hiTouch = hiTouch;
            isBox[slot] = c->singleBox_;
            std::uint32_t bit = 1u << static_cast<unsigned>(c->layer_);
            std::uint32_t mask = PhysicsLayers::CollisionMask(c->layer_);
            if (bit != e.layerBit || mask != e.mask || c->isTrigger_ != e.trigger ||
                c->body_ != e.body) {
                e.layerBit = bit;
                e.mask = mask;
                e.trigger = c->isTrigger_;
                e.body = c->body_;
                e.fresh = true;
                retest[slot] = 1;
                for (std::uint32_t i : entryPairs[slot]) {
                    if (!Holds(slot, i)) continue;
                    Pair& p = pairs[i];
                    p.blocked = Blocked(entries[p.a], entries[p.b]);
                    sweep[i].until = kRetest;
                }
            }
            b2AABB tight;
            tight.lowerBound = {h.lo.x - kTouch, h.lo.y - kTouch};
            tight.upperBound = {h.hiTouch.x, h.hiTouch.y};
            b2Vec2 center = tight.GetCenter();
            b2AABB grown;
            grown.lowerBound = tight.lowerBound - b2Vec2(kFatMargin, kFatMargin);
            grown.upperBound = tight.upperBound + b2Vec2(kFatMargin, kFatMargin);
            Tidy(slot);  // before `known` below counts its list
            if (e.fresh || e.proxy == b2_nullNode) {
                if (e.proxy != b2_nullNode) tree.DestroyProxy(e.proxy);
                e.proxy = tree.CreateProxy(grown, reinterpret_cast<void*>(std::uintptr_t{slot}));
                e.fresh = true;
                moved.push_back(
                    {slot, true, static_cast<std::uint32_t>(entryPairs[slot].size()), {}});
            } else if (!h.fat.Contains(tight)) {
                moved.push_back({slot, false, 0, h.fat});
                tree.MoveProxy(e.proxy, grown, kFatLead * (center - e.lastCenter));
            } else {
                e.lastCenter = center;
                continue;
            }
            e.lastCenter = center;
            h.fat = tree.GetFatAABB(e.proxy);
            moveMark[slot] = static_cast<std::uint32_t>(moved.size());
        }
    }

    // Tree callback: a moved entry meets whatever its new box reaches.
    struct Finder {
        Impl* m;
        const Moved* x;
        std::uint32_t xMark;
        bool QueryCallback(std::int32_t proxy) {
            auto y = static_cast<std::uint32_t>(
                reinterpret_cast<std::uintptr_t>(m->tree.GetUserData(proxy)));
            if (y == x->slot) return true;
            std::uint32_t yMark = m->moveMark[y];
            if (yMark != 0 && yMark < xMark) return true;  // y's own search met x
            // Their boxes met last step already: the pair is known (or filtered out).
            if (!x->fresh) {
                if (yMark == 0) {
                    if (b2TestOverlap(x->oldFat, m->tree.GetFatAABB(proxy))) return true;
                } else {
                    const Moved& my = m->moved[yMark - 1];
                    if (!my.fresh && b2TestOverlap(x->oldFat, my.oldFat)) return true;
                }
            }
            m->Meet(x->slot, y);
            return true;
        }
    };

    // Whether a fresh x had a pair with y before this pass (it keeps its pairs through a
    // rebuild; pairs made in this pass are never met twice).
    bool Known(std::uint32_t x, std::uint32_t y) const {
        std::uint32_t mark = moveMark[x];
        if (mark == 0) return false;
        const Moved& mv = moved[mark - 1];
        if (!mv.fresh) return false;
        const auto& list = entryPairs[x];
        for (std::uint32_t k = 0; k < mv.known; ++k) {
            if (!Holds(x, list[k])) continue;
            const Pair& p = pairs[list[k]];
            if (p.a == y || p.b == y) return true;
        }
        return false;
    }

    void Meet(std::uint32_t x, std::uint32_t y) {
        const Entry& ex = entries[x];
        const Entry& ey = entries[y];
        std::uint32_t owner, other;
        if (ex.trigger && (!ey.trigger || ex.id < ey.id)) {
            owner = x;
            other = y;
        } else if (ey.trigger) {
            owner = y;
            other = x;
        } else {
            return;  // two solids: Box2D's business
        }
        const Entry& eo = entries[owner];
        const Entry& ep = entries[other];
        if (Blocked(eo, ep)) return;
        if (Known(x, y) || Known(y, x)) return;
        if (leaving.Find(PairKey(eo.id, ep.id)) != PairTable::kNone) return;
        AddPair(owner, other);
    }

    // Every trigger pair that starts or stops touching this step, in the order of the owner's
    // id and then the other's (the order the colliders were made in).
    void TriggerPass() {
        Refresh();
        for (std::size_t k = 0; k < moved.size(); ++k) {
            Finder f{this, &moved[k], static_cast<std::uint32_t>(k + 1)};
            tree.Query(&f, hot[moved[k].slot].fat);
        }
        for (const Moved& mv : moved) entries[mv.slot].fresh = false;

        // A pair keeps its answer while its sides' travel stays within its margin, unless a
        // side must be retested; a pair apart is also looked at when a side's box in the tree
        // moved (those boxes decide whether it is kept).
        constexpr double kNow = std::numeric_limits<double>::infinity();
        for (std::uint32_t slot = 0; slot < entries.size(); ++slot) {
            double t = travel[slot];
            gate[2 * slot + 1] = retest[slot] ? kNow : t;
            gate[2 * slot] = (retest[slot] | moveMark[slot]) ? kNow : t;
        }
        std::size_t first = events.size();
        const auto count = static_cast<std::uint32_t>(pairs.size());
        for (std::uint32_t i = 0; i < count; ++i) {
            {
                // The tight part: the pass's time goes here (the test below leaves the table
                // where it is, so these stay good).
                const Sweep* all = sweep.data();
                const double* g = gate.data();
                for (; i < count; ++i)
                    if (!(g[all[i].sideA] + g[all[i].sideB] <= all[i].until)) break;
                if (i == count) break;
            }
            Pair& p = pairs[i];
            if (p.a == kFree) continue;
            double moved = travel[p.a] + travel[p.b];
            const Hot& a = hot[p.a];
            const Hot& b = hot[p.b];
            // Bounds within kTouch (as BoxesMeet): the margins of the four comparisons.
            double m1 = double{b.hiTouch.x} - a.lo.x, m2 = double{a.hiTouch.x} - b.lo.x;
            double m3 = double{b.hiTouch.y} - a.lo.y, m4 = double{a.hiTouch.y} - b.lo.y;
            double least = std::min(std::min(m1, m2), std::min(m3, m4));
            bool meet = least >= 0 && !p.blocked;
            bool boxes = isBox[p.a] & isBox[p.b];
            double hold = -1;
            bool now = meet && (boxes || Overlap(entries[p.a].c, entries[p.b].c, hold));
            // Bounds that meet lie inside the boxes in the tree, so those meet too.
            bool can = meet || (!p.blocked && b2TestOverlap(a.fat, b.fat));
            // The answer holds while every margin keeps its sign: for boxes that meet, the
            // least margin; for bounds apart, the most negative one (that one keeps them apart).
            // Other shapes that touch: while neither turns (see Refresh), the touch the test
            // found holds as far as it says.
            double margin = -1;
            if (meet && boxes) margin = least;
            if (meet && !boxes && now) margin = hold;
            if (!meet) margin = -least;
            double guard = 1e-9 * (1 + moved);
            double until = margin - guard > 0 ? moved + margin - guard : kRetest;
            p.touching = now;
            if (now != static_cast<bool>(p.reported)) {
                events.push_back({now ? Kind::TriggerEnter : Kind::TriggerExit, entries[p.a].id,
                                  entries[p.b].id, i});
                if (!can && !p.leaving) {
                    p.leaving = 1;
                    leaving.Insert(PairKey(entries[p.a].id, entries[p.b].id), i);
                }
            } else if (!can && !p.reported) {
                RemovePair(i);
                continue;
            }
            if (can && p.leaving) {
                p.leaving = 0;
                leaving.Erase(PairKey(entries[p.a].id, entries[p.b].id));
            }
            // Waiting for its report to be handed out, or for its exit: tested every pass.
            if (p.leaving || now != static_cast<bool>(p.reported)) until = kRetest;
            const std::uint32_t side = now ? 1 : 0;
            sweep[i] = {until, 2 * p.a + side, 2 * std::uint32_t{p.b} + side};
        }
        std::sort(events.begin() + static_cast<std::ptrdiff_t>(first), events.end(),
                  [](const Event& x, const Event& y) { return x.order() < y.order(); });
    }

    // The trigger pair an event speaks of, if it is still there.
    Pair* PairOf(const Event& e) {
        if (e.pair >= pairs.size()) return nullptr;
        Pair& p = pairs[e.pair];
        if (p.a == kFree || entries[p.a].id != e.a || entries[p.b].id != e.b) return nullptr;
        return &p;
    }

    // In the order of the pairs' keys, as a walk over every contact would give.
    void CollisionPass() {
        std::vector<std::uint64_t> keys;
        keys.swap(contactChanges);
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (std::uint64_t key : keys) {
            auto it = contacts.find(key);
            if (it == contacts.end()) continue;
            Contact& p = it->second;
            // A touch that began and ended within the step still reports both.
            bool enter = !p.reported && (p.touch > 0 || p.began);
            bool exit = p.touch <= 0 && (p.reported || p.began);
            if (enter) events.push_back({Kind::CollisionEnter, p.a->id_, p.b->id_, 0});
            if (exit) events.push_back({Kind::CollisionExit, p.a->id_, p.b->id_, 0});
            p.began = false;
            if (!enter && !exit && p.touch <= 0 && !p.reported) {
                EraseContact(it);
            } else if (enter || exit) {
                contactChanges.push_back(key);  // looked at again once its report is out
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
    if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->object() != objs[0])
        objs[1] = &rb->object();
    for (Object* o : objs) {
        if (!o) continue;
        // A callback may add components: call the ones there now. Most objects have a few,
        // so the list usually lives on the stack.
        const auto& list = o->components();
        Component* local[16];
        std::vector<Component*> many;
        Component** comps = local;
        if (list.size() > std::size(local)) {
            many.resize(list.size());
            comps = many.data();
        }
        std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) comps[i] = list[i].get();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = comps[i];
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

void TellBoth(Collider* a, Collider* b, Call what) {
    Tell(a, b, what);
    Tell(b, a, what);
}
}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* w = scene.GetService<PhysicsWorld>()) return *w;
    return scene.AddService<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    if (Assets::Exists("physics", "settings", ".json")) {
        Data d = Assets::ReadData("physics", "settings", "physics world");
        // Each number is checked before Box2D or the step loop sees it.
        auto number = [&d](const char* key, double fallback, double lo, double hi) {
            const Data& v = d[key];
            if (v.IsNull()) return fallback;
            double n = v.GetNumber(std::nan(""));
            if (!(n >= lo && n <= hi)) {
                char range[64];
                std::snprintf(range, sizeof range, "from %g to %g", lo, hi);
                throw AssetError("physics/settings.json: '" + std::string(key) +
                                 "' must be a number " + range + ", not " + v.Dump());
            }
            return n;
        };
        const Data& g = d["gravity"];
        if (g.IsArray() && g.size() == 2) {
            auto axis = [](const Data& v) {
                double n = v.GetNumber(std::nan(""));
                if (!(std::fabs(n) <= 1e4))
                    throw AssetError(
                        "physics/settings.json: 'gravity' must hold numbers from "
                        "-10000 to 10000, not " +
                        v.Dump());
                return static_cast<float>(n);
            };
            SetGravity({axis(g[0]), axis(g[1])});
        }
        fixedStep_ = static_cast<float>(number("fixedStep", fixedStep_, 1e-4, 1.0));
        maxSteps_ = static_cast<int>(number("maxStepsPerFrame", maxSteps_, 1, 1000));
        velocityIterations_ = static_cast<int>(number("velocityIterations", 8, 1, 1000));
        positionIterations_ = static_cast<int>(number("positionIterations", 3, 1, 1000));
    }
}

PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity({g.x, g.y});
}

void PhysicsWorld::Register(Collider* c) {
    c->id_ = impl_->nextId++;
    c->layer_ = c->object().layer();
    c->registered_ = true;
    c->dirty_ = true;
    impl_->colliders.push_back(c);
    impl_->byId[c->id_] = c;
    impl_->AddEntry(c);
    List(c);
}

void PhysicsWorld::LayerChanged(Collider* c) {
    c->layer_ = c->object().layer();
    c->dirty_ = true;
    if (c->registered_) List(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    Detach(c, false);
    auto& list = impl_->colliders;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    impl_->byId.erase(c->id_);
    impl_->RemoveEntry(c);
    Unlist(c);
    c->registered_ = false;
}

void PhysicsWorld::Detach(Collider* c, bool report) {
    // Pieces go first: Box2D ends their touching contacts as they go.
    if (DropPieces(c) && c->rb_) ApplyMass(c->rb_);
    if (c->ownBody_) {
        impl_->world.DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    }
    c->body_ = nullptr;
    c->dirty_ = true;

    std::vector<std::pair<Collider*, Collider*>> trigger, solid;
    if (c->slot_ >= 0) {
        auto slot = static_cast<std::uint32_t>(c->slot_);
        impl_->DropPairs(slot, &trigger);
        impl_->entries[slot].fresh = true;  // it meets everyone again when it comes back
    }
    for (auto it = impl_->contacts.begin(); c->contacts_ > 0 && it != impl_->contacts.end();) {
        if (it->second.a == c || it->second.b == c) {
            if (it->second.reported) solid.push_back({it->second.a, it->second.b});
            it = impl_->EraseContact(it);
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

void PhysicsWorld::Register(Rigidbody* rb) {
    rb->registered_ = true;
    impl_->bodies.push_back(rb);
    MarkCollidersBelow(rb->object());
}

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
    rb->registered_ = false;
    MarkCollidersBelow(rb->object());
}

void PhysicsWorld::BodyEnabled(Rigidbody* rb, bool enabled) {
    if (enabled) {
        if (rb->body_) {
            rb->body_->SetEnabled(true);
            rb->syncedVersion_ = ~std::uint64_t{0};  // teleport to where the object is now
        }
        MarkCollidersBelow(rb->object());
        return;
    }
    // A body switched off takes its colliders out of every contact, oldest first. They all
    // sit on its object or below it.
    std::vector<Collider*> list;
    rb->object().GetComponentsInChildren(list, true);
    std::erase_if(list, [rb](const Collider* c) { return c->rb_ != rb || !c->registered_; });
    std::sort(list.begin(), list.end(),
              [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
    for (Collider* c : list) Detach(c, true);
    if (rb->body_) rb->body_->SetEnabled(false);
}

void PhysicsWorld::MarkCollidersBelow(Object& o) {
    std::vector<Collider*> list;
    o.GetComponentsInChildren(list, true);
    for (Collider* c : list) c->dirty_ = true;
}

void PhysicsWorld::ApplyMass(Rigidbody* rb) {
    b2Body* body = rb->body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass > 0) {
        md.I *= rb->mass_ / md.mass;
    } else {
        md.I = 0;
        md.center.SetZero();
    }
    md.mass = rb->mass_;
    body->SetMassData(&md);
}

bool PhysicsWorld::BeginSync() {
    Impl& m = *impl_;
    if (m.world.IsLocked()) return false;  // never from inside a step
    if (PhysicsLayers::version() != m.layersVersion) {
        m.layersVersion = PhysicsLayers::version();
        for (Collider* c : m.colliders) c->dirty_ = true;
    }
    return true;
}

void PhysicsWorld::Sync() {
    Impl& m = *impl_;
    if (!BeginSync()) return;
    for (Rigidbody* rb : m.bodies) SyncBody(rb);
    for (std::size_t i = 0; i < m.colliders.size(); ++i) SyncCollider(m.colliders[i], false);
}

void PhysicsWorld::SyncFor(int layerMask, bool triggers) {
    Impl& m = *impl_;
    if (static_cast<std::uint32_t>(layerMask) == ~std::uint32_t{0} && triggers) {
        Sync();
        return;
    }
    // A query sees only the colliders of its layers: a frame of units probing for the ground
    // brings the ground up to date, not every unit (the step syncs everything anyway).
    if (!BeginSync()) return;
    for (unsigned layer = 0; layer < Impl::kLayers; ++layer) {
        if (!LayerIn(layerMask, static_cast<int>(layer))) continue;
        const auto& list = m.byLayer[layer];
        for (std::size_t i = 0; i < list.size(); ++i)
            if (triggers || !list[i]->isTrigger_) SyncCollider(list[i], true);
    }
}

void PhysicsWorld::SyncOne(Rigidbody* rb) {
    // The body and the shapes on it: a push needs its centre and inertia.
    if (!BeginSync()) return;
    SyncBody(rb);
    std::vector<Collider*> list;
    rb->object().GetComponentsInChildren(list);
    for (Collider* c : list)
        if (c->registered_) SyncCollider(c, true);
}

void PhysicsWorld::SyncBody(Rigidbody* rb) {
    Impl& m = *impl_;
    if (!rb->registered_ || !rb->isActiveAndEnabled()) return;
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

void PhysicsWorld::SyncCollider(Collider* c, bool alone) {
    if (!c->isActiveAndEnabled()) return;
    // Alone (not within a whole sync, where every body went first): the body goes first.
    if (alone && c->rb_) SyncBody(c->rb_);
    const Transform& t = c->transform();
    if (!c->dirty_) {
        if (c->rb_) {
            std::uint64_t rel = t.version() - c->rb_->transform().version();
            if (rel == c->builtVersion_ && t.lossyScale() == c->builtScale_) return;
        } else {
            std::uint64_t v = t.version();
            if (v == c->builtVersion_) return;
            if (c->ownBody_ && t.lossyScale() == c->builtScale_) {
                Vec3 p = t.position();
                c->ownBody_->SetTransform({p.x, p.y}, t.rotation() * mathf::kDeg2Rad);
                c->builtVersion_ = v;
                return;
            }
        }
    }
    if (alone)
        if (Rigidbody* rb = c->object().GetComponentInParent<Rigidbody>()) SyncBody(rb);
    Build(c);
}

void PhysicsWorld::List(Collider* c) {
    Impl& m = *impl_;
    int layer = c->object().layer();
    if (layer == c->listedLayer_) return;
    Unlist(c);
    if (layer < 0 || layer >= static_cast<int>(Impl::kLayers)) return;
    auto& list = m.byLayer[static_cast<std::size_t>(layer)];
    c->listedLayer_ = layer;
    c->listedAt_ = static_cast<int>(list.size());
    list.push_back(c);
}

void PhysicsWorld::Unlist(Collider* c) {
    if (c->listedLayer_ < 0) return;
    auto& list = impl_->byLayer[static_cast<std::size_t>(c->listedLayer_)];
    auto at = static_cast<std::size_t>(c->listedAt_);
    list[at] = list.back();
    list[at]->listedAt_ = static_cast<int>(at);
    list.pop_back();
    c->listedLayer_ = -1;
    c->listedAt_ = -1;
}

bool PhysicsWorld::DropPieces(Collider* c) {
    bool solid = false;
    for (auto& piece : c->pieces_)
        if (piece.fixture) {
            c->body_->DestroyFixture(piece.fixture);
            solid = true;
        }
    c->pieces_.clear();
    return solid;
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
        if (std::fabs(cur.x - p.x) > 1e-6f || std::fabs(cur.y - p.y) > 1e-6f)
            t.SetPosition({p.x, p.y, cur.z});
        if (std::fabs(t.rotation() - deg) > 1e-4f) t.SetRotation(deg);
        rb->syncedVersion_ = t.version();
    }
    m.events.clear();
    m.TriggerPass();
    stats_.triggerPairs = static_cast<std::int64_t>(m.pairs.size() - m.freePairs.size());
    m.CollisionPass();
    Dispatch();
}

void PhysicsWorld::Dispatch() {
    Impl& m = *impl_;
    std::vector<Impl::Event> events;
    events.swap(m.events);
    for (const auto& e : events) {
        if (e.kind == Impl::Kind::TriggerExit || e.kind == Impl::Kind::TriggerEnter) {
            // A callback before this one may have ended the pair (disabled or destroyed a side).
            Impl::Pair* p = m.PairOf(e);
            if (!p) continue;
            Collider* a = m.entries[p->a].c;
            Collider* b = m.entries[p->b].c;
            bool enter = e.kind == Impl::Kind::TriggerEnter;
            if (p->reported == enter) continue;
            // ... or switched either side's shape off.
            if (enter && (a->pieces_.empty() || b->pieces_.empty() || !a->isTrigger_)) continue;
            p->reported = enter;
            ++(enter ? stats_.triggerEnters : stats_.triggerExits);
            TellBoth(a, b, enter ? Call::TriggerEnter : Call::TriggerExit);
            continue;
        }
        Collider* a = m.Find(e.a);
        Collider* b = m.Find(e.b);
        if (!a || !b) continue;
        switch (e.kind) {
            case Impl::Kind::TriggerExit:
            case Impl::Kind::TriggerEnter:
                break;
            case Impl::Kind::CollisionEnter: {
                auto it = m.contacts.find(PairKey(a->id_, b->id_));
                if (it == m.contacts.end() || it->second.reported) break;
                it->second.reported = true;
                ++stats_.collisionEnters;
                TellBoth(a, b, Call::CollisionEnter);
                break;
            }
            case Impl::Kind::CollisionExit: {
                auto it = m.contacts.find(PairKey(a->id_, b->id_));
                if (it == m.contacts.end() || !it->second.reported || it->second.touch > 0) break;
                m.EraseContact(it);
                ++stats_.collisionExits;
                TellBoth(a, b, Call::CollisionExit);
                break;
            }
        }
    }
}

void PhysicsWorld::BeforeUpdate() {
    float dt = Time::deltaTime;
    if (dt <= 0) return;
    accumulator_ += dt;
    int n = 0;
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

void PhysicsWorld::OnClear() {
    accumulator_ = 0;
    impl_->contacts.clear();
    impl_->contactChanges.clear();
    impl_->events.clear();
}

// ---------------------------------------------------------------- queries

namespace {
bool Accept(const Collider* c, int mask, bool triggers) {
    return LayerIn(mask, c->layer()) && (triggers || !c->isTrigger());
}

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
        if (!Accept(c, mask, triggers)) return -1;
        hits.push_back(
            {c, &c->object(), c->attachedRigidbody(), {p.x, p.y}, {n.x, n.y}, fraction * length});
        return 1;
    }
};

}  // namespace

// Oldest collider first (ids go up in the order colliders are made), each once.
std::vector<Collider*> PhysicsWorld::Unique(std::vector<Collider*> list) {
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

template <class F>
void PhysicsWorld::ForEachPiece(int layerMask, bool solids, bool triggers, const F& f) {
    Impl& m = *impl_;
    for (unsigned layer = 0; layer < Impl::kLayers; ++layer) {
        if (!LayerIn(layerMask, static_cast<int>(layer))) continue;
        for (Collider* c : m.byLayer[layer]) {
            if (!(c->isTrigger_ ? triggers : solids)) continue;
            if (c->pieces_.empty() || !c->body_ || !c->body_->IsEnabled()) continue;
            const b2Transform& xf = c->body_->GetTransform();
            for (const Collider::Piece& piece : c->pieces_)
                if (f(c, *piece.shape, xf)) break;  // true: done with this collider
        }
    }
}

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
        return false;
    };
    if (FewIn(layerMask)) {
        ForEachPiece(layerMask, true, includeTriggers, askPiece);
    } else {
        for (Collider* c : FixturesAtPoint(impl_->world, origin, layerMask, includeTriggers))
            rq.hits.push_back({c, &c->object(), c->attachedRigidbody(), origin, -dir, 0});
        if (distance > 0) impl_->world.RayCast(&rq, {origin.x, origin.y}, {end.x, end.y});
        if (includeTriggers) ForEachTriggerPiece(layerMask, askPiece);
    }
    // Nearest hit of each collider, nearest first.
    std::sort(rq.hits.begin(), rq.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->id_ < b.collider->id_;
    });
    std::vector<RaycastHit> out;
    for (const auto& h : rq.hits) {
        bool seen = false;
        for (const auto& o : out) seen = seen || o.collider == h.collider;
        if (!seen) out.push_back(h);
    }
    return out;
}

RaycastHit PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                 bool includeTriggers) {
    auto all = RayCastAll(origin, direction, distance, layerMask, includeTriggers);
    return all.empty() ? RaycastHit{} : all.front();
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, int layerMask,
                                                     bool includeTriggers) {
    SyncFor(layerMask, includeTriggers);
    const b2Vec2 p{point.x, point.y};
    std::vector<Collider*> found;
    auto holds = [&](Collider* c, const b2Shape& shape, const b2Transform& xf) {
        if (!shape.TestPoint(xf, p)) return false;
        found.push_back(c);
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
    auto all = OverlapPointAll(point, layerMask, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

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
    if (size.x <= 0 || size.y <= 0) return {};
    b2PolygonShape box;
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
