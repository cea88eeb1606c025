#pragma once
// A collider: the shape a body touches with, or a trigger zone that reports what enters it.
//
// The shape hangs on the nearest Rigidbody at or above its object (the body moves it); without
// one it is a fixed collider of its own. Its layer is its object's layer. Offset, size, trigger
// and friction may change at run time: the physics world rebuilds the shape before its next
// step or query. Disabling the collider, deactivating or destroying its object ends every
// contact at once (the exits are reported right there).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class Rigidbody;
class PhysicsWorld;

// An axis-aligned rectangle in world units.
struct Bounds {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

class Collider : public Component {
  public:
    // One piece of the collider's shape, in its object's space (before the transform).
    struct Shape {
        enum class Kind { Polygon, Circle, Edges };
        Kind kind = Kind::Polygon;
        std::vector<Vec2> points;  // polygon outline (any simple polygon) or edge chain
        Vec2 center;               // circle
        float radius = 0;          // circle; for a polygon (then convex), grown by it all round
    };

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    int layer() const { return object().layer(); }

    // The body this collider moves with (none for a fixed collider).
    Rigidbody* attachedRigidbody() const { return rb_; }
    // World bounds of the exact shape (empty at the object's position when it has none).
    Bounds bounds() const;
    // Whether the world point lies inside the shape.
    bool OverlapPoint(Vec2 point) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerChanged() override;
    // Fields every kind reads: offset, isTrigger, friction, bounciness.
    void Read(FieldReader& f) override;

    // The shape pieces, in the object's space.
    virtual void BuildShapes(std::vector<Shape>& out) const = 0;
    // A list of points [[x, y], …] from a template field.
    static void ReadPoints(FieldReader& f, const char* name, std::vector<Vec2>& out);

  protected:
    // Size or form changed: rebuild before the next step or query.
    void MarkDirty() { dirty_ = true; }

  private:
    friend class PhysicsWorld;
    struct ShapeDeleter {
        void operator()(b2Shape* s) const;
    };
    struct Piece {
        // A solid piece is a Box2D fixture; a trigger's piece is a shape of ours that rides on
        // the body without Box2D seeing it (the trigger pass finds its pairs itself).
        b2Fixture* fixture = nullptr;
        std::unique_ptr<b2Shape, ShapeDeleter> own;
        const b2Shape* shape = nullptr;  // the fixture's or our own, in the body's space
        Vec2 lo, hi;                     // tight world bounds, refreshed once per contact pass
        enum class Form : std::uint8_t { Other, Box, Circle, Segment };
        Form form = Form::Other;  // Box: an axis-aligned rectangle, its bounds are the shape
        Vec2 center, end;         // a circle's centre, a segment's ends, in the world
        float radius = 0;
    };

    // Read by the trigger pass for every collider each step: kept together.
    std::uint32_t id_ = 0;
    int slot_ = -1;  // the world's trigger-pass record of this collider
    int layer_ = 0;  // cached object layer for the contact filter and the trigger pass
    bool isTrigger_ = false;
    bool singleBox_ = false;  // one upright rectangle: its bounds are its exact shape
    b2Body* body_ = nullptr;  // the body the pieces live on
    Vec2 lo_, hi_;            // union of the pieces' bounds
    float reach_ = 0;         // farthest point of a piece from the body's origin (set by Build)

    PhysicsWorld* world_ = nullptr;
    Vec2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;

    bool registered_ = false;
    int contacts_ = 0;  // entries of the physics world's solid contact list that name it
    bool dirty_ = true;
    int listedLayer_ = -1;       // the world's per-layer list this collider sits in
    int listedAt_ = -1;          // its place there
    b2Body* ownBody_ = nullptr;  // a fixed collider's own body
    Rigidbody* rb_ = nullptr;
    std::vector<Piece> pieces_;
    std::uint64_t builtVersion_ = 0;
    Vec3 builtScale_{1, 1, 1};
};

}  // namespace eng
