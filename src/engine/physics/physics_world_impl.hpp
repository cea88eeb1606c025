#pragma once
// What the physics world's files share: the world's inner state (Box2D's world, the colliders'
// entries in the trigger pass and their pairs, the solid contacts, the events of a step) and
// the small helpers on Box2D's shapes. Only the physics world's own files include it.
#include <box2d/box2d.h>

#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/pair_table.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

namespace physics_internal {
// Shapes closer than this count as touching (Box2D's own skin is ignored).
constexpr float kTouch = 1e-4f;
// Box2D welds points closer than half a linear slop; stay clear of that.
constexpr float kWeld = 0.003f;
constexpr float kMinArea = 1e-5f;

// A polygon grown by more than Box2D's own skin (a capsule's outline).
inline bool IsRounded(const b2Shape* s) {
    return s->GetType() == b2Shape::e_polygon && s->m_radius > 2 * b2_polygonRadius;
}

inline Collider* FromFixture(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

inline bool LayerIn(int mask, int layer) {
    return (static_cast<std::uint32_t>(mask) >> static_cast<unsigned>(layer)) & 1u;
}

// The gap between two shapes placed in the world, by GJK on their cores less the radii that
// count (below 0: they overlap).
float Gap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb);

// How far a trigger-pass box reaches past its shape, and how far ahead of its motion (in
// steps): a walking unit rejoins the tree every few steps instead of every step.
constexpr float kFatMargin = 0.2f;
constexpr float kFatLead = 2.0f;  // b2DynamicTree leads by 4 displacements on top of this
}  // namespace physics_internal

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
    std::vector<Sweep> sweep;              // by pair
    std::vector<std::uint32_t> pairCount;  // by slot: its live pairs
    std::vector<std::uint32_t> freePairs;
    // The pairs kept although their boxes in the tree parted (their exits were due): the
    // only pairs that boxes meeting anew may find already there, unless one side is fresh.
    physics_internal::PairTable leaving;
    std::vector<Moved> moved;
    // The entries whose place or state this pass brought up to date (the others kept theirs).
    std::vector<std::uint32_t> touched;
    // Pairs due a test whatever their margin (new, filtered anew, or waiting for a report or
    // an exit), as the last pass and what came after left them; repeats and ended ones allowed.
    std::vector<std::uint32_t> due, dueNow;
    bool keepDue = false;   // this pass's tests note the pairs they leave due
    bool dueWhole = false;  // `due` holds every pair due a test (the last pass kept it)
    // By pair, one bit: to be looked at by this pass's sweep.
    std::vector<std::uint64_t> visit;
    // The sweep gathers the pairs to look at while they are fewer than one in this many.
    static constexpr std::size_t kGatherShare = 2;

    Impl();

    // Box2D calls these inside its step: they only take notes (physics_world.cpp).
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
    void BeginContact(b2Contact* c) override { Touch(c, +1); }
    void EndContact(b2Contact* c) override { Touch(c, -1); }
    void Touch(b2Contact* c, int d);
    // Every contact entry counts on both its colliders, so that a collider without any needs
    // no search when it goes.
    std::map<std::uint64_t, Contact>::iterator EraseContact(
        std::map<std::uint64_t, Contact>::iterator it);
    Collider* Find(std::uint32_t id) const;
    // In the order of the pairs' keys, as a walk over every contact would give.
    void CollisionPass();

    // Calls into the components of a collider's object, and of its body's object when that is
    // another.
    enum class Call { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    static void Tell(Collider* self, Collider* other, Call what);
    static void TellBoth(Collider* a, Collider* b, Call what);

    // ------------------------------------------------ the trigger pass (trigger_pass.cpp)

    static Hot Nowhere();
    static bool Blocked(const Entry& owner, const Entry& other) {
        return !(owner.mask & other.layerBit) || owner.body == other.body;
    }
    void AddEntry(Collider* c);
    // The collider is going: its pairs are gone already.
    void RemoveEntry(Collider* c);
    void AddPair(std::uint32_t a, std::uint32_t b);
    // Whether list item i of the slot still names one of its pairs (lists are tidied lazily).
    bool Holds(std::uint32_t slot, std::uint32_t i) const {
        const Pair& p = pairs[i];
        return p.a != kFree && (p.a == slot || p.b == slot);
    }
    // Drops the list items of ended pairs (and repeats) once they outnumber the live ones.
    void Tidy(std::uint32_t slot);
    // Ends a pair. The entries' lists keep its number until they are tidied.
    void RemovePair(std::uint32_t i);
    // Ends every pair of the entry; the reported ones go to `ended` as (owner, other): those
    // it owns first by the other's id, then those owned by others by the owner's id.
    void DropPairs(std::uint32_t slot, std::vector<std::pair<Collider*, Collider*>>* ended);

    // Tight world bounds of each piece, and the plain forms the exact test has short cuts for.
    static void Bound(Collider* c);
    static bool BoxesMeet(Vec2 alo, Vec2 ahi, Vec2 blo, Vec2 bhi);
    static bool Inside(const Collider::Piece& in, const Collider::Piece& box);
    // Squared distance from a point to a rectangle and to a segment.
    static float BoxDistance2(Vec2 p, Vec2 lo, Vec2 hi);
    static float SegmentDistance2(Vec2 p, Vec2 a, Vec2 b);
    // Whether a segment crosses a rectangle (clipped against its two slabs).
    static bool SegmentCrossesBox(Vec2 a, Vec2 b, Vec2 lo, Vec2 hi);
    // How far (summed over both sides, see `travel`) two touching pieces may still move apart
    // and touch, when neither turns nor changes: their displacement in any direction is at most
    // that travel per axis, so at most sqrt(2) times it. Float rounding gets kFloatGuard.
    static constexpr double kFloatGuard = 1e-4;
    static constexpr double kInvSqrt2 = 0.70710678118654752;
    static double Hold(double reach, double dist2);
    // The same for a signed distance (below 0: that deep inside).
    static double HoldSigned(double reach, double dist);
    // Whether two pieces whose bounds meet touch: plain forms directly, the rest through GJK.
    // `hold` gets how long a touch is sure to hold (below 0: test again next step).
    static bool PiecesTouch(const Collider::Piece& a, const Collider::Piece& b,
                            const b2Transform& xa, const b2Transform& xb, double& hold);
    // A polygon (any turn) against a polygon or a circle. A circle is measured exactly; two
    // polygons clearly apart on one of their sides' normals, or apart on none, need no GJK.
    static bool PolygonTouch(const Collider::Piece& a, const b2Transform& xa,
                             const Collider::Piece& b, const b2Transform& xb, double& hold);
    // The exact shapes, once their bounds meet; `hold` as for PiecesTouch, for the best witness.
    static bool Overlap(const Collider* a, const Collider* b, double& hold);

    // Brings each collider's entry up to this step; those whose box left its place in the
    // tree (or that are new there) go to `moved`.
    void Refresh();
    // Tree callback: a moved entry meets whatever its new box reaches.
    struct Finder {
        Impl* m;
        const Moved* x;
        std::uint32_t xMark;
        bool QueryCallback(std::int32_t proxy);
    };
    // Whether a fresh x had a pair with y before this pass (it keeps its pairs through a
    // rebuild; pairs made in this pass are never met twice).
    bool Known(std::uint32_t x, std::uint32_t y) const;
    void Meet(std::uint32_t x, std::uint32_t y);
    // Every trigger pair that starts or stops touching this step, in the order of the owner's
    // id and then the other's (the order the colliders were made in).
    void TriggerPass();
    [[gnu::always_inline]] inline void TestPair(std::uint32_t i);
    // The trigger pair an event speaks of, if it is still there.
    Pair* PairOf(const Event& e);
};

}  // namespace eng
