// The trigger pass keeps its pairs from step to step and skips pairs that cannot have changed;
// these tests hold what it reports to what the exact overlap query says, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/box_collider.hpp"
#include "engine/circle_collider.hpp"
#include "engine/physics_layers.hpp"
#include "engine/physics_world.hpp"
#include "engine/random.hpp"
#include "engine/rigidbody.hpp"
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
