// The trigger pass keeps its pairs from step to step and skips pairs that cannot have changed;
// these tests hold what it reports to what the exact overlap query says, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/physics/edge_collider.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/polygon_collider.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/rigidbody.hpp"
#include "support/test_scene.hpp"

using eng::BoxCollider;
using eng::Collider;
using eng::Object;
using eng::Rigidbody;
using eng::Vec2;
using testing_support::SceneTest;

namespace {
// What a range currently has inside it, by its enters and exits; a second enter or an exit
// of something not inside is a fault.
class Inside : public eng::Component {
  public:
    std::set<Collider*> now;
    int faults = 0;
    void OnTriggerEnter(Collider* o) override { faults += !now.insert(o).second; }
    void OnTriggerExit(Collider* o) override { faults += now.erase(o) != 1; }
};

// Beads round a hub: turning, its bounds hardly change while every bead moves.
class Wheel : public eng::Collider {
  public:
    void BuildShapes(std::vector<Shape>& out) const override {
        for (int i = 0; i < 3; ++i) {
            Shape s;
            s.kind = Shape::Kind::Circle;
            float a = static_cast<float>(i) * 120 * eng::mathf::kDeg2Rad;
            s.center = {2 * std::cos(a), 2 * std::sin(a)};
            s.radius = 0.2f;
            out.push_back(s);
        }
    }
};

// Four beads on the axes and one between two of them: a quarter turn keeps the bounds to
// the last bit and moves the odd bead to another quarter.
class Star : public eng::Collider {
  public:
    void BuildShapes(std::vector<Shape>& out) const override {
        for (Vec2 at : {Vec2{2, 0}, Vec2{0, 2}, Vec2{-2, 0}, Vec2{0, -2}, Vec2{1, 1}}) {
            Shape s;
            s.kind = Shape::Kind::Circle;
            s.center = at;
            s.radius = 0.2f;
            out.push_back(s);
        }
    }
};

class TriggerPass : public SceneTest {
  protected:
    TriggerPass() { eng::PhysicsLayers::Reload(); }
    ~TriggerPass() override { eng::PhysicsLayers::Reload(); }

    struct Unit {
        Object* body;
        Object* range;
    };
    // A kinematic unit with a box and a child range, like the game's units.
    Unit MakeUnit(Vec2 at, Vec2 velocity, Vec2 rangeSize, bool circleRange = false) {
        Object* u = scene.CreateObject("Unit");
        u->transform().SetPosition({at.x, at.y, 0});
        auto& rb = u->AddComponent<Rigidbody>();
        rb.SetBodyType(Rigidbody::BodyType::Kinematic);
        rb.SetVelocity(velocity);
        u->AddComponent<BoxCollider>().SetSize({0.8f, 0.8f});
        Object* r = scene.CreateObject("Range", u);
        r->AddComponent<Inside>();
        if (circleRange) {
            auto& c = r->AddComponent<eng::CircleCollider>();
            c.SetRadius(rangeSize.x * 0.5f);
            c.SetTrigger(true);
        } else {
            auto& b = r->AddComponent<BoxCollider>();
            b.SetSize(rangeSize);
            b.SetTrigger(true);
        }
        return {u, r};
    }

    // Every range's reported set against the exact query of its own shape's bounds (ranges
    // here are upright boxes, or circles checked with the circle query).
    void Check(const std::vector<Unit>& units, int frame) {
        auto& world = eng::PhysicsWorld::Of(scene);
        for (const Unit& u : units) {
            auto* zone = u.range->GetComponent<Collider>();
            auto* inside = u.range->GetComponent<Inside>();
            std::set<Collider*> expected;
            if (zone->isActiveAndEnabled()) {
                eng::Bounds b = zone->bounds();
                std::vector<Collider*> found;
                if (dynamic_cast<eng::CircleCollider*>(zone))
                    found = world.OverlapCircleAll(b.center(), b.size().x * 0.5f,
                                                   eng::PhysicsWorld::kAllLayers, true);
                else
                    found = world.OverlapBoxAll(b.center(), b.size(), 0,
                                                eng::PhysicsWorld::kAllLayers, true);
                for (Collider* c : found)
                    if (c->attachedRigidbody() != zone->attachedRigidbody()) expected.insert(c);
            }
            ASSERT_EQ(inside->faults, 0) << "frame " << frame;
            ASSERT_EQ(inside->now, expected) << "frame " << frame;
        }
    }
};
}  // namespace

TEST_F(TriggerPass, MovingTeleportedResizedAndSwitchedRangesMatchTheExactQuery) {
    eng::Random::Seed(7);
    std::vector<Unit> units;
    for (int i = 0; i < 40; ++i) {
        Vec2 at{eng::Random::Range(0.0f, 30.0f), eng::Random::Range(-2.0f, 2.0f)};
        Vec2 v{eng::Random::Range(-9.0f, 9.0f), eng::Random::Range(-1.0f, 1.0f)};
        Vec2 size{eng::Random::Range(1.0f, 5.0f), eng::Random::Range(1.0f, 3.0f)};
        units.push_back(MakeUnit(at, v, size, i % 7 == 0));
    }
    for (int frame = 0; frame < 360; ++frame) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            Object* u = units[i].body;
            auto* rb = u->GetComponent<Rigidbody>();
            Vec2 p = u->transform().position().xy();
            Vec2 v = rb->velocity();
            if ((p.x > 30 && v.x > 0) || (p.x < 0 && v.x < 0)) rb->SetVelocity({-v.x, v.y});
            if ((p.y > 2 && v.y > 0) || (p.y < -2 && v.y < 0)) rb->SetVelocity({v.x, -v.y});
        }
        // Now and then: a jump across the field, a range grown or shrunk in place, a range
        // switched off or on, a unit stopped dead (its pairs rest and are skipped).
        int pick = eng::Random::Range(0, static_cast<int>(units.size()));
        switch (frame % 5) {
            case 0:
                units[static_cast<std::size_t>(pick)].body->transform().SetPosition(
                    {eng::Random::Range(0.0f, 30.0f), 0, 0});
                break;
            case 1:
                if (auto* b =
                        units[static_cast<std::size_t>(pick)].range->GetComponent<BoxCollider>())
                    b->SetSize({eng::Random::Range(0.5f, 6.0f), eng::Random::Range(0.5f, 4.0f)});
                break;
            case 2: {
                auto* z = units[static_cast<std::size_t>(pick)].range->GetComponent<Collider>();
                z->SetEnabled(!z->enabled());
                break;
            }
            case 3:
                units[static_cast<std::size_t>(pick)].body->GetComponent<Rigidbody>()->SetVelocity(
                    {0, 0});
                break;
            default:
                break;
        }
        Frames(1);
        Check(units, frame);
    }
}

TEST_F(TriggerPass, UnitsMadeAndDestroyedOverARangeEnterAndLeaveOnceEach) {
    // Slots and pairs are reused as units come and go; none may inherit another's state.
    Unit keeper = MakeUnit({0, 0}, {0, 0}, {6, 4});
    auto* inside = keeper.range->GetComponent<Inside>();
    std::vector<Object*> alive;
    int made = 0;
    for (int round = 0; round < 60; ++round) {
        for (int k = 0; k < 3; ++k) {
            Unit u = MakeUnit({eng::Random::Range(-2.0f, 2.0f), 0}, {0, 0}, {1, 1});
            alive.push_back(u.body);
            ++made;
        }
        Frames(1);
        EXPECT_EQ(inside->now.size(), alive.size() * 2);  // each unit's box and range
        for (int k = 0; k < 2 && !alive.empty(); ++k) {
            scene.Destroy(alive.front());
            alive.erase(alive.begin());
        }
        Frames(1);
        EXPECT_EQ(inside->now.size(), alive.size() * 2);
        EXPECT_EQ(inside->faults, 0);
    }
    EXPECT_GT(made, 100);
}

TEST_F(TriggerPass, ARangeResizedOverAResidentKeepsItsPairUntilItLetsGo) {
    Unit zone = MakeUnit({0, 0}, {0, 0}, {4, 4});
    Object* visitor = scene.CreateObject("Visitor");
    visitor->transform().SetPosition({1.5f, 0, 0});
    visitor->AddComponent<Rigidbody>().SetBodyType(Rigidbody::BodyType::Static);
    auto& box = visitor->AddComponent<BoxCollider>();
    box.SetSize({0.5f, 0.5f});
    auto* inside = zone.range->GetComponent<Inside>();
    auto* range = zone.range->GetComponent<BoxCollider>();
    Frames(1);
    ASSERT_EQ(inside->now.count(&box), 1u);
    range->SetSize({3.5f, 3.5f});  // rebuilt, still over the visitor: no new enter
    Frames(3);
    EXPECT_EQ(inside->now.count(&box), 1u);
    EXPECT_EQ(inside->faults, 0);
    range->SetSize({2, 2});  // the visitor's edge at 1.25 is now outside
    Frames(1);
    EXPECT_EQ(inside->now.count(&box), 0u);
    range->SetSize({2.6f, 2});  // reaches 1.3 again
    Frames(1);
    EXPECT_EQ(inside->now.count(&box), 1u);
    EXPECT_EQ(inside->faults, 0);
}

TEST_F(TriggerPass, CapsulesCirclesSlopesAndTurningShapesMatchTheExactQuery) {
    // Ranges sweep over every kind of shape the game has: capsule bodies, circles, boxes that
    // spin or stay a little turned (a unit after a spinning jump), a triangle, spinning wheels
    // of beads and a sloped ground of edges. The query measures with GJK, the pass with its
    // own short cuts.
    eng::Random::Seed(11);
    Object* ground = scene.CreateObject("Ground");
    ground->AddComponent<eng::EdgeCollider>().SetPoints({{-2, -2.5f}, {10, -1.5f}, {32, -2.2f}});
    std::vector<Unit> ranges;
    for (int i = 0; i < 12; ++i) {
        Vec2 at{eng::Random::Range(0.0f, 30.0f), eng::Random::Range(-2.0f, 2.0f)};
        Vec2 v{eng::Random::Range(-8.0f, 8.0f), eng::Random::Range(-1.0f, 1.0f)};
        Vec2 size{eng::Random::Range(1.0f, 4.0f), eng::Random::Range(1.0f, 3.0f)};
        ranges.push_back(MakeUnit(at, v, size, i % 4 == 0));
    }
    std::vector<Rigidbody*> movers;
    for (int i = 0; i < 30; ++i) {
        Object* o = scene.CreateObject("Mover");
        o->transform().SetPosition(
            {eng::Random::Range(0.0f, 30.0f), eng::Random::Range(-2.0f, 2.0f), 0});
        auto& rb = o->AddComponent<Rigidbody>();
        rb.SetBodyType(Rigidbody::BodyType::Kinematic);
        rb.SetVelocity({eng::Random::Range(-6.0f, 6.0f), eng::Random::Range(-1.5f, 1.5f)});
        switch (i % 6) {
            case 0:
                o->AddComponent<eng::CapsuleCollider>().SetSize({0.7f, 2.3f});
                break;
            case 1:
                o->AddComponent<eng::CircleCollider>().SetRadius(0.5f);
                break;
            case 2:
                o->AddComponent<BoxCollider>().SetSize({1.2f, 0.6f});
                rb.SetAngularVelocity(eng::Random::Range(-200.0f, 200.0f));
                break;
            case 3:
                o->transform().SetRotation(0.02f);
                o->AddComponent<BoxCollider>().SetSize({0.9f, 1.2f});
                break;
            case 4:
                o->AddComponent<eng::PolygonCollider>().SetPoints({{0, 0}, {1, 0}, {0.3f, 0.8f}});
                break;
            default:
                o->AddComponent<Wheel>();
                rb.SetVelocity(rb.velocity() * 0.2f);
                rb.SetAngularVelocity(eng::Random::Range(150.0f, 400.0f));
                break;
        }
        movers.push_back(&rb);
    }
    for (int frame = 0; frame < 300; ++frame) {
        for (Rigidbody* rb : movers) {
            Vec2 p = rb->position();
            Vec2 v = rb->velocity();
            if ((p.x > 30 && v.x > 0) || (p.x < 0 && v.x < 0)) rb->SetVelocity({-v.x, v.y});
            if ((p.y > 2 && v.y > 0) || (p.y < -2 && v.y < 0)) rb->SetVelocity({v.x, -v.y});
        }
        for (const Unit& u : ranges) {
            auto* rb = u.body->GetComponent<Rigidbody>();
            Vec2 p = rb->position();
            Vec2 v = rb->velocity();
            if ((p.x > 30 && v.x > 0) || (p.x < 0 && v.x < 0)) rb->SetVelocity({-v.x, v.y});
            if ((p.y > 2 && v.y > 0) || (p.y < -2 && v.y < 0)) rb->SetVelocity({v.x, -v.y});
        }
        Frames(1);
        Check(ranges, frame);
    }
}

TEST_F(TriggerPass, SlowlyTiltingAndSwingingShapesMatchTheExactQuery) {
    // Fallen units tilt by a degree over three seconds, others swing back and forth in place
    // or tilt while they slide, all with their edges right at the ranges' edges: small turns
    // spend the pairs' margins, and every crossing must still be seen on its frame.
    eng::Random::Seed(5);
    std::vector<Unit> ranges;
    for (int i = 0; i < 8; ++i)
        ranges.push_back(MakeUnit({static_cast<float>(i) * 3.0f + 0.5f, 0},
                                  {eng::Random::Range(-0.6f, 0.6f), 0}, {2.0f, 2.0f}));
    struct Tilter {
        Object* o;
        float rate;   // degrees per frame
        float swing;  // degrees either way, for the swingers (0: keeps tilting)
    };
    std::vector<Tilter> tilters;
    for (int i = 0; i < 40; ++i) {
        Object* o = scene.CreateObject("Fallen");
        o->transform().SetPosition(
            {eng::Random::Range(0.0f, 24.0f), eng::Random::Range(-1.5f, 1.5f), 0});
        auto& rb = o->AddComponent<Rigidbody>();
        rb.SetBodyType(Rigidbody::BodyType::Kinematic);
        if (i % 3 == 2) rb.SetVelocity({eng::Random::Range(-0.5f, 0.5f), 0});
        if (i % 4 == 3) {
            o->AddComponent<Star>();  // beads that move while the bounds hardly do
        } else {
            auto& box = o->AddComponent<BoxCollider>();
            box.SetSize({eng::Random::Range(0.5f, 1.5f), eng::Random::Range(0.8f, 2.5f)});
            box.SetOffset({0, 1});  // turned about the feet, as units are
        }
        float rate = i % 3 == 0 ? 1.0f / 180 : eng::Random::Range(0.05f, 0.8f);
        tilters.push_back({o, rate, i % 3 == 1 ? eng::Random::Range(2.0f, 30.0f) : 0});
    }
    for (int frame = 0; frame < 400; ++frame) {
        for (Tilter& t : tilters) {
            float angle = t.o->transform().rotation() + t.rate;
            if (t.swing > 0 && std::fabs(angle) > t.swing) t.rate = -t.rate;
            t.o->transform().SetRotation(angle);
        }
        Frames(1);
        Check(ranges, frame);
    }
}

TEST_F(TriggerPass, AShapeTurnedInPlaceIsTestedAgainEvenWhenItsBoundsStay) {
    Object* star = scene.CreateObject("Star");
    star->AddComponent<Rigidbody>().SetBodyType(Rigidbody::BodyType::Static);
    star->AddComponent<Star>();
    Object* range = scene.CreateObject("Range");
    range->transform().SetPosition({1, 1, 0});
    auto& zone = range->AddComponent<BoxCollider>();
    zone.SetSize({0.5f, 0.5f});
    zone.SetTrigger(true);
    auto& inside = range->AddComponent<Inside>();
    Frames(2);
    EXPECT_EQ(inside.now.size(), 1u);
    star->transform().SetRotation(90);  // the odd bead goes to (-1, 1)
    Frames(1);
    EXPECT_TRUE(inside.now.empty());
    star->transform().SetRotation(360);  // and back
    Frames(1);
    EXPECT_EQ(inside.now.size(), 1u);
    EXPECT_EQ(inside.faults, 0);
}

namespace {
// The trigger benchmark's scene at 200 units: kinematic units walking to and fro over a
// ground, each with a range that sees unit bodies and other ranges. Its counts are pinned:
// the trigger pass's speed work must not change a single enter or exit.
class Counter : public eng::Component {
  public:
    long long* enters = nullptr;
    long long* exits = nullptr;
    void OnTriggerEnter(Collider*) override { ++*enters; }
    void OnTriggerExit(Collider*) override { ++*exits; }
};
class Turner : public eng::Component {
  public:
    Rigidbody* body = nullptr;
    void Update() override {
        float x = transform().position().x;
        float vx = body->velocity().x;
        if (x >= 98 && vx > 0) body->SetVelocity({-6, 0});
        if (x <= 2 && vx < 0) body->SetVelocity({6, 0});
    }
};
}  // namespace

TEST_F(TriggerPass, TheWalkingCrowdsEntersAndExitsAreAsPinned) {
    int unitLayer = eng::Layers::FromName("Unit");
    int groundLayer = eng::Layers::FromName("Ground");
    int rangeLayer = eng::Layers::FromName("Trigger");
    for (int a : {unitLayer, groundLayer, rangeLayer})
        for (int b : {unitLayer, groundLayer, rangeLayer})
            eng::PhysicsLayers::SetCollision(a, b, false);
    eng::PhysicsLayers::SetCollision(unitLayer, groundLayer, true);
    eng::PhysicsLayers::SetCollision(rangeLayer, unitLayer, true);
    eng::PhysicsLayers::SetCollision(rangeLayer, rangeLayer, true);
    Object* ground = scene.CreateObject("Ground");
    ground->SetLayer(groundLayer);
    ground->transform().SetPosition({50, -0.5f, 0});
    ground->AddComponent<BoxCollider>().SetSize({100, 1});
    long long enters = 0, exits = 0;
    constexpr int kUnits = 200;
    for (int i = 0; i < kUnits; ++i) {
        float x = 2 + 96.0f * static_cast<float>(i) / static_cast<float>(kUnits - 1);
        Object* unit = scene.CreateObject("Unit");
        unit->SetLayer(unitLayer);
        unit->transform().SetPosition({x, 0.4f, 0});
        auto& rb = unit->AddComponent<Rigidbody>();
        rb.SetBodyType(Rigidbody::BodyType::Kinematic);
        rb.SetVelocity({i % 2 == 0 ? 6.0f : -6.0f, 0});
        unit->AddComponent<BoxCollider>().SetSize({0.8f, 0.8f});
        unit->AddComponent<Turner>().body = &rb;
        Object* range = scene.CreateObject("Range", unit);
        range->SetLayer(rangeLayer);
        auto& zone = range->AddComponent<BoxCollider>();
        zone.SetSize({4, 3});
        zone.SetTrigger(true);
        auto& counter = range->AddComponent<Counter>();
        counter.enters = &enters;
        counter.exits = &exits;
    }
    for (int f = 0; f < 600; ++f) scene.Step(1.0f / 60.0f);
    const auto& stats = eng::PhysicsWorld::Of(scene).stats();
    EXPECT_EQ(stats.triggerEnters, 39512);
    EXPECT_EQ(stats.triggerExits, 36162);
    // Each range hears its own pairs and those of the ranges it is inside.
    EXPECT_EQ(enters, 53014);
    EXPECT_EQ(exits, 48100);
}
