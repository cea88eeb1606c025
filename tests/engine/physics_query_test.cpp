/*
 * Builds small scenes of colliders and checks what ray casts and overlap queries on the scene's
 * PhysicsWorld return against distances, points and normals worked out by hand. The fixture's Make
 * places an object and hands back its collider, which a test then resizes, turns into a trigger or
 * moves before asking the world about it. Several tests query without running a frame first, so
 * they also require that new colliders and changed shapes show in a query at once. Triggers are
 * left out unless the last query argument asks for them.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/physics/edge_collider.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/polygon_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "support/test_scene.hpp"

using eng::Collider;
using eng::Layers;
using eng::Object;
using eng::PhysicsWorld;
using eng::Vec2;
using testing_support::SceneTest;

namespace {
class Queries : public SceneTest {
  protected:
    // Layer and position are set before the collider is added, so the collider starts out where
    // and on the layer it belongs. Tests that don't set a size rely on the collider's default: a
    // box is 1 by 1, as the Crate below shows with its top at 2 + 0.5 = 2.5.
    template <class C>
    C& Make(const char* name, Vec2 at, const char* layer = "Default") {
        Object* o = scene.CreateObject(name);
        o->SetLayer(Layers::FromName(layer));
        o->transform().SetPosition({at.x, at.y, 0});
        return o->AddComponent<C>();
    }
    PhysicsWorld& world() { return PhysicsWorld::Of(scene); }
};
}  // namespace

// The ray falls from y = 10 at x = 0.2, through three stacked boxes whose tops are Zone 4.5, Crate
// 2.5 and Ground 0. Distance is therefore 10 minus the top of the nearest box that the mask and
// the trigger flag let through.
TEST_F(Queries, ARayWithAMaskReturnsTheNearestHitOfThatLayer) {
    Make<eng::BoxCollider>("Ground", {0, -0.5f}, "Ground").SetSize({20, 1});
    Make<eng::BoxCollider>("Crate", {0, 2}, "Building");
    auto& zone = Make<eng::BoxCollider>("Zone", {0, 4}, "Trigger");
    zone.SetTrigger(true);
    zone.SetSize({3, 1});

    struct Case {
        int mask;
        bool triggers;
        const char* object;
        float y, distance;
    };
    // With all layers and no triggers the ray passes through Zone and stops on Crate, 10 - 2.5 =
    // 7.5. With triggers it stops on Zone, 10 - 4.5 = 5.5. No object is on the Unit layer, so the
    // last case must miss, marked by a null name.
    const Case cases[] = {
        {PhysicsWorld::kAllLayers, false, "Crate", 2.5f, 7.5f},
        {Layers::Mask({"Ground"}), false, "Ground", 0, 10},
        {Layers::Mask({"Ground", "Trigger"}), false, "Ground", 0, 10},  // triggers skipped
        {PhysicsWorld::kAllLayers, true, "Zone", 4.5f, 5.5f},
        {Layers::Mask({"Unit"}), true, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        auto hit = world().RayCast({0.2f, 10}, {0, -1}, 20, c.mask, c.triggers);
        SCOPED_TRACE(c.object ? c.object : "none");
        if (!c.object) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.object->name(), c.object);
        EXPECT_EQ(&hit.collider->object(), hit.object);
        EXPECT_NEAR(hit.point.x, 0.2f, 1e-5);
        EXPECT_NEAR(hit.point.y, c.y, 1e-4);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4);
        EXPECT_NEAR(hit.normal.y, 1, 1e-5);
    }
    // Without a mask or trigger flag the list covers all layers but leaves Zone out, and it comes
    // sorted nearest first.
    auto all = world().RayCastAll({0.2f, 10}, {0, -1}, 20);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object->name(), "Crate");
    EXPECT_EQ(all[1].object->name(), "Ground");
    // A length of 7 ends at y = 3, half a unit above the Crate.
    EXPECT_FALSE(world().RayCast({0.2f, 10}, {0, -1}, 7));  // too short to reach
}

TEST_F(Queries, ARayStartingInsideAColliderHitsItAtOnce) {
    Make<eng::BoxCollider>("Crate", {0, 2});
    Make<eng::CircleCollider>("Ball", {5, 2});
    // Both origins lie inside their shape: the first is 0.3 and 0.2 off the centre of a box with
    // half size 0.5, the second about 0.14 from the ball's centre. With no surface crossed on the
    // way in, the hit reports the origin itself and a normal pointing back against the ray.
    for (Vec2 origin : {Vec2{0.3f, 2.2f}, Vec2{5.1f, 1.9f}}) {
        auto hit = world().RayCast(origin, {0, -1}, 10);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.distance, 0);
        EXPECT_EQ(hit.point, origin);
        EXPECT_EQ(hit.normal, (Vec2{0, 1}));
    }
}

TEST_F(Queries, OverlapsUseTheExactShapes) {
    Make<eng::CircleCollider>("Ball", {0, 0}).SetRadius(1);
    // The local reference hides the fixture's method of the same name, hence the this-> in its own
    // initialiser.
    auto& world = this->world();
    // Box2D's tree is fattened: a box 0.05 clear of the circle is inside its tree bounds.
    EXPECT_EQ(world.OverlapBox({1.55f, 0}, {1, 1}), nullptr);
    // The box's left edge is at 1.45 - 0.5 = 0.95, inside the radius of 1; at 1.55 it was at 1.05.
    EXPECT_NE(world.OverlapBox({1.45f, 0}, {1, 1}), nullptr);
    // Near the diagonal the circle's own bounds overlap, the circle does not.
    EXPECT_EQ(world.OverlapBox({1.3f, 1.3f}, {1, 1}), nullptr);
    // Upright, the left edge is at 1.1 and misses. Turned by 45 degrees, the corner reaches 0.707
    // from the centre, to about 0.893. The angle is in degrees.
    EXPECT_EQ(world.OverlapBox({1.6f, 0}, {1, 1}), nullptr);
    EXPECT_NE(world.OverlapBox({1.6f, 0}, {1, 1}, 45), nullptr);  // turned, a corner reaches in
    EXPECT_EQ(world.OverlapCircle({0, 1.55f}, 0.5f), nullptr);
    EXPECT_NE(world.OverlapCircle({0, 1.45f}, 0.5f), nullptr);
    // The distance from the centre is 0.72 times the root of two, about 1.018, against 0.990 for
    // the next point.
    EXPECT_EQ(world.OverlapPoint({0.72f, 0.72f}), nullptr);
    EXPECT_NE(world.OverlapPoint({0.7f, 0.7f}), nullptr);

    // A concave outline: the notch of an L is empty.
    auto& l = Make<eng::PolygonCollider>("Ell", {10, 0});
    // Points are local to the object at x = 10, so the world point (11.5, 1.5) is (1.5, 1.5) here,
    // in the notch.
    l.SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(world.OverlapPoint({11.5f, 1.5f}), nullptr);
    EXPECT_EQ(world.OverlapPoint({11.5f, 0.5f}), &l);
    EXPECT_EQ(world.OverlapPoint({10.5f, 1.5f}), &l);
    // The circle sits on the inner corner and reaches into both arms of the L, yet the collider
    // may be listed just once.
    EXPECT_EQ(world.OverlapCircleAll({11, 1}, 0.2f).size(), 1u);
}

TEST_F(Queries, ShapesFollowOffsetSizeScaleAndKind) {
    auto& box = Make<eng::BoxCollider>("Crate", {0, 0});
    box.SetSize({2, 1});
    box.SetOffset({1, 0});
    // Centre 1 and half width 1 give the span 0 to 2; the negative scale below takes it to -2 to
    // 0. No frame runs between the change and the checks.
    EXPECT_NEAR(box.bounds().min.x, 0, 1e-5);
    EXPECT_NEAR(box.bounds().max.x, 2, 1e-5);
    box.object().transform().SetLocalScale({-1, 1, 1});  // facing left mirrors the offset
    EXPECT_NEAR(box.bounds().min.x, -2, 1e-5);
    EXPECT_NE(world().OverlapPoint({-1.5f, 0}), nullptr);
    EXPECT_EQ(world().OverlapPoint({1.5f, 0}), nullptr);

    auto& capsule = Make<eng::CapsuleCollider>("Body", {10, 0});
    // Width 1 gives a cap radius of 0.5, so the upper cap's centre is 1.5 - 0.5 = 1 above the
    // middle. The point (10.45, 1.4) is 0.45 and 0.4 away from it, about 0.6 in all, and so
    // outside, though the bounds contain it.
    capsule.SetSize({1, 3});
    EXPECT_NEAR(capsule.bounds().size().y, 3, 1e-5);
    EXPECT_NE(world().OverlapPoint({10, 1.4f}), nullptr);
    EXPECT_EQ(world().OverlapPoint({10.45f, 1.4f}), nullptr);  // the rounded top
    capsule.SetDirection(eng::CapsuleCollider::Direction::Horizontal);
    capsule.SetSize({3, 1});
    EXPECT_NEAR(capsule.bounds().size().x, 3, 1e-5);
    EXPECT_NEAR(capsule.bounds().size().y, 1, 1e-5);
    EXPECT_EQ(world().OverlapPoint({11.45f, 0.4f}), nullptr);  // the rounded end

    // Rays meet the rounded outline where a true capsule has it (within a hundredth).
    capsule.SetDirection(eng::CapsuleCollider::Direction::Vertical);
    capsule.SetSize({1, 3});
    struct RayCase {
        Vec2 from, dir;
        bool hits;
        float distance;
        Vec2 normal;
    };
    // On the cap, 0.3 off the axis, the outline is at 1 + sqrt(0.25 - 0.09) = 1.4, so the distance
    // is 3.6 and the normal (0.3, 0.4) / 0.5. The aslant ray aims at the cap's centre and travels
    // 1.414 - 0.5 = 0.914. Its direction isn't of unit length, so distances must be in world units
    // and not in multiples of the direction.
    for (const RayCase& c : {
             RayCase{{10, 5}, {0, -1}, true, 3.5f, {0, 1}},            // the top
             RayCase{{10.3f, 5}, {0, -1}, true, 3.6f, {0.6f, 0.8f}},   // on the cap
             RayCase{{5, 0}, {1, 0}, true, 4.5f, {-1, 0}},             // the side
             RayCase{{10, -5}, {0, 1}, true, 3.5f, {0, -1}},           // the bottom
             RayCase{{10.52f, 5}, {0, -1}, false, 0, {}},              // just past it
             RayCase{{11, 2}, {-1, -1}, true, 0.914f, {0.707f, 0.707f}},  // aslant at the cap
         }) {
        auto hit = world().RayCast(c.from, c.dir, 10);
        ASSERT_EQ(static_cast<bool>(hit), c.hits) << c.from.x << "," << c.from.y;
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider, &capsule);
        EXPECT_NEAR(hit.distance, c.distance, 0.01f) << c.from.x << "," << c.from.y;
        EXPECT_NEAR(hit.normal.x, c.normal.x, 0.02f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 0.02f);
    }

    auto& edge = Make<eng::EdgeCollider>("Slope", {20, 0});
    edge.SetPoints({{-2, 0}, {0, 0}, {2, 1}});
    // At x = 21 the ray meets the second segment halfway between (20, 0) and (22, 1), at y = 0.5.
    auto hit = world().RayCast({21, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &edge);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4);
    auto under = world().RayCast({21, -5}, {0, 1}, 10);  // edges are solid from both sides
    ASSERT_TRUE(under);
    EXPECT_NEAR(under.point.y, 0.5f, 1e-4);
}

TEST_F(Queries, TriggersAnswerQueriesThatAskAndMovesShowAtOnceOnTheAskedLayers) {
    auto& ground = Make<eng::BoxCollider>("Ground", {0, -0.5f}, "Ground");
    ground.SetSize({20, 1});
    auto& zone = Make<eng::CircleCollider>("Zone", {0, 3}, "Trigger");
    zone.SetRadius(1);
    zone.SetTrigger(true);
    Object* unit = scene.CreateObject("Unit");
    unit->SetLayer(Layers::FromName("Unit"));
    unit->transform().SetPosition({5, 1, 0});
    unit->AddComponent<eng::Rigidbody>().SetBodyType(eng::Rigidbody::BodyType::Kinematic);
    unit->AddComponent<eng::CapsuleCollider>().SetSize({0.6f, 2});
    Frames(1);

    struct Case {
        Vec2 from;
        bool triggers;
        const char* first;  // nearest hit, or nullptr
        float distance;
    };
    // Zone's top is at 3 + 1 = 4, Ground's at 0 and Unit's at 1 + 1 = 2. The third ray starts
    // inside Zone, so its distance is 0.
    for (const Case& c : {Case{{0, 6}, true, "Zone", 2}, Case{{0, 6}, false, "Ground", 6},
                          Case{{0, 3.5f}, true, "Zone", 0}, Case{{5, 6}, true, "Unit", 4}}) {
        auto hit = world().RayCast(c.from, {0, -1}, 10, PhysicsWorld::kAllLayers, c.triggers);
        ASSERT_TRUE(hit) << c.first;
        EXPECT_EQ(hit.object->name(), c.first);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3) << c.first;
    }
    EXPECT_EQ(world().OverlapPoint({0.5f, 3}, PhysicsWorld::kAllLayers, true), &zone);
    EXPECT_EQ(world().OverlapPoint({0.5f, 3}), nullptr);
    EXPECT_EQ(world().OverlapBox({1.5f, 3}, {1.2f, 0.5f}, 0, PhysicsWorld::kAllLayers, true),
              &zone);
    // Zone's lowest point is at y = 2. A radius of 0.6 reaches up to 2.1, one of 0.4 only to 1.9.
    EXPECT_EQ(world().OverlapCircleAll({0, 1.5f}, 0.6f, Layers::Mask({"Trigger"}), true).size(),
              1u);
    EXPECT_TRUE(world().OverlapCircleAll({0, 1.5f}, 0.4f, Layers::Mask({"Trigger"}), true).empty());

    // Moved between frames: a query of the layer sees them where they are now.
    ground.transform().SetPosition({0, -3.5f, 0});
    unit->transform().SetPosition({-5, 1, 0});
    zone.transform().SetPosition({8, 3, 0});
    // Ground's top is now at -3, 9 below the origin. No frame has run since the three moves, so a
    // stale position would show here as 6.
    auto down = world().RayCast({0, 6}, {0, -1}, 20, Layers::Mask({"Ground"}));
    ASSERT_TRUE(down);
    EXPECT_NEAR(down.distance, 9, 1e-3);
    // The unit's old place must be empty too, not just its new one filled.
    EXPECT_EQ(world().RayCast({5, 6}, {0, -1}, 8, Layers::Mask({"Unit"})).collider, nullptr);
    auto unitHit = world().RayCast({-5, 6}, {0, -1}, 8, Layers::Mask({"Unit"}));
    ASSERT_TRUE(unitHit);
    EXPECT_NEAR(unitHit.distance, 4, 1e-3);
    EXPECT_EQ(world().OverlapPoint({8, 3}, Layers::Mask({"Trigger"}), true), &zone);
    // A layer change moves a collider to the queries of its new layer.
    unit->SetLayer(Layers::FromName("Building"));
    // The unit hasn't moved since the last hit; only its layer differs, again with no frame in
    // between.
    EXPECT_EQ(world().RayCast({-5, 6}, {0, -1}, 8, Layers::Mask({"Unit"})).collider, nullptr);
    EXPECT_TRUE(world().RayCast({-5, 6}, {0, -1}, 8, Layers::Mask({"Building"})));
}
