/*
 * Checks which contact callbacks reach which components, how often and in what order, when
 * triggers and solid bodies meet, part, switch off or are destroyed. Objects made by the fixture's
 * Box carry a ContactLog that writes each callback as a string into a list owned by the fixture,
 * reached through a global pointer. A test arranges objects, runs frames and then counts or
 * compares these strings. Counts add up over a whole test unless it clears the list, so a later
 * expectation includes the earlier events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "support/test_scene.hpp"

using eng::BoxCollider;
using eng::Collider;
using eng::Object;
using eng::Rigidbody;
using eng::Vec2;
using eng::Vec3;
using testing_support::SceneTest;

namespace {
using BodyType = Rigidbody::BodyType;

// Every contact callback, as "receiver:what:other".
std::vector<std::string>* g_events = nullptr;

// Overrides all four contact callbacks, so trigger and solid contacts land in one list and their
// order can be compared. Trigger contacts read "enter" and "exit", solid ones "hit" and "part".
class ContactLog : public eng::Component {
  public:
    void Note(const char* what, Collider* other) {
        // The pointer is null outside the fixture's lifetime, and a callback arriving then is
        // dropped.
        if (g_events) g_events->push_back(name() + ":" + what + ":" + other->object().name());
    }
    void OnTriggerEnter(Collider* o) override { Note("enter", o); }
    void OnTriggerExit(Collider* o) override { Note("exit", o); }
    void OnCollisionEnter(Collider* o) override { Note("hit", o); }
    void OnCollisionExit(Collider* o) override { Note("part", o); }
};

// Plain means a collider with no Rigidbody at all, which differs from a Static body.
enum class Kind { Plain, Static, Kinematic, Dynamic };
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Plain:
            return "plain";
        case Kind::Static:
            return "static";
        case Kind::Kinematic:
            return "kinematic";
        case Kind::Dynamic:
            return "dynamic";
    }
    // Reached only for a value outside the enum; the switch returns for each named kind.
    return "";
}

class Triggers : public SceneTest {
  protected:
    // The list is a member and thus already built when its address is taken. PhysicsLayers is
    // reached through static calls and not through the scene, so it is reloaded at both ends of a
    // test; one test below changes it with SetCollision.
    Triggers() {
        g_events = &events;
        eng::PhysicsLayers::Reload();
    }
    ~Triggers() override {
        // This body runs before the list is destroyed and before the base fixture is torn down.
        // Clearing the pointer first means that a callback during that teardown can't write to a
        // dead vector.
        g_events = nullptr;
        eng::PhysicsLayers::Reload();
    }

    // Builds an object with a log, a body unless the kind is Plain, and one box. The log is added
    // before the body and box, and since callbacks go out in component order, components a test
    // adds later hear an event after it.
    Object* Box(const std::string& name, Vec2 at, Vec2 size, Kind kind, bool trigger,
                const char* layer = "Default") {
        Object* o = scene.CreateObject(name);
        o->SetLayer(eng::Layers::FromName(layer));
        o->transform().SetPosition({at.x, at.y, 0});
        o->AddComponent<ContactLog>();
        if (kind != Kind::Plain) {
            auto& rb = o->AddComponent<Rigidbody>();
            rb.SetBodyType(kind == Kind::Static      ? BodyType::Static
                           : kind == Kind::Kinematic ? BodyType::Kinematic
                                                     : BodyType::Dynamic);
            // Without gravity a Dynamic box stays where it is put, so the same layout works for
            // each kind. Tests that need a fall set the scale back to 1.
            rb.SetGravityScale(0);
        }
        auto& box = o->AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }
    // Counts exact matches of the whole string, so object names must be distinct for a count to
    // mean one pair.
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
    std::vector<std::string> events;
};
}  // namespace

TEST_F(Triggers, EveryBodyTypePairReportsEnterAndExitOnceToBothSides) {
    const Kind kinds[] = {Kind::Plain, Kind::Static, Kind::Kinematic, Kind::Dynamic};
    struct Case {
        std::string zone, unit;
        Vec2 home;
    };
    // Two trigger sides times four by four kinds gives 32 pairs.
    std::vector<Case> cases;
    float x = 0;
    // The zone's kind × the unit's kind, with the trigger on the zone's side; the unit side
    // being the trigger is the same table with the roles swapped.
    for (bool triggerOnZone : {true, false})
        for (Kind zk : kinds)
            for (Kind uk : kinds) {
                // The tag makes names such as "Zplain-static-zone" unique, which both scene.Find
                // and Count depend on.
                std::string tag = std::string(KindName(zk)) + "-" + KindName(uk) +
                                  (triggerOnZone ? "-zone" : "-unit");
                Case c{"Z" + tag, "U" + tag, {x, 0}};
                Box(c.zone, {x, 0}, {2, 2}, zk, triggerOnZone);
                // The unit waits 5 to the right, its near edge at 4.75 and the zone's at 1. Pairs
                // are 50 apart, so no unit can meet another pair's zone.
                Box(c.unit, {x + 5, 0}, {0.5f, 0.5f}, uk, !triggerOnZone);
                cases.push_back(c);
                x += 50;
            }
    Frames(2);
    EXPECT_TRUE(events.empty());
    // Units are moved through the transform whatever their kind, so even pairs without a moving
    // body must be noticed within one frame.
    for (const auto& c : cases) scene.Find(c.unit)->transform().SetPosition({c.home.x, 0, 0});
    Frames(1);
    for (const auto& c : cases) {
        EXPECT_EQ(Count(c.zone + ":enter:" + c.unit), 1) << c.zone;
        EXPECT_EQ(Count(c.unit + ":enter:" + c.zone), 1) << c.unit;
    }
    // One enter for each side of 32 pairs is 64 events in all, which also rules out a stray event
    // between pairs. After the exits the total is 128.
    EXPECT_EQ(events.size(), cases.size() * 2);
    Frames(10);  // resting inside reports nothing more
    EXPECT_EQ(events.size(), cases.size() * 2);
    for (const auto& c : cases) scene.Find(c.unit)->transform().SetPosition({c.home.x + 5, 0, 0});
    Frames(1);
    for (const auto& c : cases) {
        EXPECT_EQ(Count(c.zone + ":exit:" + c.unit), 1) << c.zone;
        EXPECT_EQ(Count(c.unit + ":exit:" + c.zone), 1) << c.unit;
    }
    EXPECT_EQ(events.size(), cases.size() * 4);
}

TEST_F(Triggers, AUnitWithTwoCollidersEntersTwice) {
    Box("Zone", {0, 0}, {3, 3}, Kind::Static, true);
    Object* u = Box("Unit", {0, 0}, {0.5f, 0.5f}, Kind::Kinematic, false);
    // Contacts are counted by pairs of colliders, not of objects: the box and the circle each
    // enter the zone, and both sides hear both.
    u->AddComponent<eng::CircleCollider>().SetRadius(0.3f);
    Frames(1);
    EXPECT_EQ(Count("Zone:enter:Unit"), 2);
    EXPECT_EQ(Count("Unit:enter:Zone"), 2);
}

TEST_F(Triggers, DisablingDeactivatingOrDestroyingEitherSideReportsExit) {
    enum class Act { Disable, Deactivate, Destroy };
    // Three acts on either side make six rounds in one scene, so each round starts by clearing the
    // log and ends by destroying its objects.
    for (Act act : {Act::Disable, Act::Deactivate, Act::Destroy})
        for (bool onZone : {true, false}) {
            events.clear();
            Object* zone = Box("Zone", {0, 0}, {2, 2}, Kind::Static, true);
            Object* unit = Box("Unit", {0, 0}, {0.5f, 0.5f}, Kind::Kinematic, false);
            Frames(1);
            ASSERT_EQ(Count("Zone:enter:Unit"), 1);
            Object* side = onZone ? zone : unit;
            if (act == Act::Disable) side->GetComponent<BoxCollider>()->SetEnabled(false);
            if (act == Act::Deactivate) side->SetActive(false);
            if (act == Act::Destroy) scene.Destroy(side);
            Frames(2);
            SCOPED_TRACE(std::to_string(static_cast<int>(act)) + (onZone ? " zone" : " unit"));
            // The side that was switched off or destroyed must hear its own exit as well, not just
            // the one left behind. With the two enters that makes four events.
            EXPECT_EQ(Count("Zone:exit:Unit"), 1);
            EXPECT_EQ(Count("Unit:exit:Zone"), 1);
            EXPECT_EQ(events.size(), 4u);
            // Switched back on over the other, it enters again.
            if (act == Act::Disable) side->GetComponent<BoxCollider>()->SetEnabled(true);
            if (act == Act::Deactivate) side->SetActive(true);
            Frames(1);
            // A destroyed side can't come back, so its count stays at 1.
            EXPECT_EQ(Count("Zone:enter:Unit"), act == Act::Destroy ? 1 : 2);
            // The next round reuses the same names at the same place; a Zone left over would be
            // entered by the new Unit and raise the counts.
            for (Object* o : scene.roots()) scene.Destroy(o);
            Frames(1);
        }
}

TEST_F(Triggers, EnablingATriggerOverARestingUnitReportsEnter) {
    Box("Ground", {0, -1}, {20, 2}, Kind::Plain, false);
    Object* unit = Box("Unit", {0, 0.5f}, {0.5f, 0.5f}, Kind::Dynamic, false);
    unit->GetComponent<Rigidbody>()->SetGravityScale(1);
    Frames(60);  // falls and settles on the ground
    // The ground's top is at -1 + 1 = 0 and the unit's half height is 0.25.
    EXPECT_NEAR(unit->transform().position().y, 0.25f, 0.02f);
    EXPECT_EQ(Count("Unit:hit:Ground"), 1);
    Object* zone = Box("Zone", {0, 0.5f}, {2, 1}, Kind::Static, true);
    // Disabled before any frame runs, so the zone never gets the chance to report the unit early.
    // The 30 frames after it show that a disabled trigger stays silent.
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    Frames(30);
    EXPECT_EQ(Count("Zone:enter:Unit"), 0);
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Count("Zone:enter:Unit"), 1);
    EXPECT_EQ(Count("Unit:enter:Zone"), 1);
    // A body at rest must neither lose its contact nor report it again.
    Frames(120);  // resting for two seconds: no sleep, no repeat
    EXPECT_EQ(Count("Zone:enter:Unit"), 1);
    EXPECT_EQ(Count("Zone:exit:Unit"), 0);
}

TEST_F(Triggers, SolidContactsReportOnceAndPartWhenLifted) {
    Box("Ground", {0, -1}, {20, 2}, Kind::Plain, false);
    Object* unit = Box("Unit", {0, 1}, {0.5f, 0.5f}, Kind::Dynamic, false);
    unit->GetComponent<Rigidbody>()->SetGravityScale(1);
    Frames(90);
    EXPECT_EQ(Count("Unit:hit:Ground"), 1);
    EXPECT_EQ(Count("Ground:hit:Unit"), 1);
    // One frame of falling from y = 5 can't bring it back to the ground, so the part is seen
    // alone.
    unit->transform().SetPosition({0, 5, 0});
    Frames(1);
    EXPECT_EQ(Count("Unit:part:Ground"), 1);
    EXPECT_EQ(Count("Ground:part:Unit"), 1);
}

TEST_F(Triggers, LayersDecideWhoMeetsAndMayChangeAtRunTime) {
    // The two boxes overlap from the start and never move; each event below comes from a change of
    // layer or of the layer table alone.
    Box("Zone", {0, 0}, {2, 2}, Kind::Kinematic, true, "Trigger");
    Object* unit = Box("Unit", {0, 0}, {0.5f, 0.5f}, Kind::Kinematic, false, "Ground");
    Frames(2);
    EXPECT_EQ(Count("Zone:enter:Unit"), 0);  // triggers do not see the ground layer
    unit->SetLayer(eng::Layers::FromName("Unit"));
    Frames(1);
    EXPECT_EQ(Count("Zone:enter:Unit"), 1);
    unit->SetLayer(eng::Layers::FromName("Ground"));
    Frames(1);
    EXPECT_EQ(Count("Zone:exit:Unit"), 1);
    // This time neither object is touched. The pair must be found again from the table change
    // alone, and the count of 2 includes the first enter.
    eng::PhysicsLayers::SetCollision(eng::Layers::FromName("Trigger"),
                                     eng::Layers::FromName("Ground"), true);
    Frames(1);
    EXPECT_EQ(Count("Zone:enter:Unit"), 2);
}

TEST_F(Triggers, ATriggerChildOfAUnitTellsTheUnitToo) {
    Object* unit = Box("Unit", {0, 0}, {0.5f, 0.5f}, Kind::Kinematic, false);
    // The child has no Rigidbody of its own, so its collider belongs to the parent's body. That is
    // why Unit hears the zone's contacts and why the zone ignores Unit's own box, which lies
    // inside it.
    Object* range = scene.CreateObject("Range", unit);
    range->AddComponent<ContactLog>();
    auto& zone = range->AddComponent<BoxCollider>();
    zone.SetSize({4, 2});
    zone.SetTrigger(true);
    Box("Other", {1.5f, 0}, {0.5f, 0.5f}, Kind::Kinematic, false);
    Frames(1);
    EXPECT_EQ(Count("Range:enter:Other"), 1);
    EXPECT_EQ(Count("Unit:enter:Other"), 1);  // the body's object hears its child's zone
    EXPECT_EQ(Count("Other:enter:Range"), 1);
    EXPECT_EQ(Count("Range:enter:Unit"), 0);  // one body never meets itself
    EXPECT_EQ(zone.attachedRigidbody(), unit->GetComponent<Rigidbody>());
    // The zone moves with its unit.
    unit->GetComponent<Rigidbody>()->SetVelocity({-6, 0});
    // The zone's right edge starts at 2 and must pass Other's left edge at 1.25, so the exit comes
    // early in the run; 60 frames at -6 per second end near x = -6.
    Frames(60);
    EXPECT_EQ(Count("Range:exit:Other"), 1);
    EXPECT_NEAR(range->transform().position().x, -6, 0.05f);
}

namespace {
// Changes the world from inside its trigger callback.
class Meddler : public eng::Component {
  public:
    // Handles, not raw pointers, because one of these objects is destroyed during the test and a
    // handle to it then tests false.
    eng::Handle<Object> victim, doomed;
    eng::Handle<Object> spawned;
    void OnTriggerEnter(Collider* other) override {
        // Anything but the chosen victim is ignored, so the changes below aren't set off by
        // another visitor.
        if (&other->object() != victim.get()) return;
        auto* rb = victim->GetComponent<Rigidbody>();
        // From here on the callback changes body type, position, the set of objects and a shape
        // while contacts are being reported. The test reads each of them back afterwards.
        rb->SetBodyType(BodyType::Static);
        victim->transform().SetPosition({30, 0, 0});
        scene().Destroy(doomed.get());
        Object* o = scene().CreateObject("Spawned");
        o->transform().SetPosition({-30, 0, 0});
        o->AddComponent<Rigidbody>().SetBodyType(BodyType::Kinematic);
        o->AddComponent<BoxCollider>();
        spawned = o;
        victim->GetComponent<BoxCollider>()->SetSize({2, 2});
    }
};
}  // namespace

TEST_F(Triggers, CallbackChangesTakeEffectAfterTheStep) {
    Object* zone = Box("Zone", {0, 0}, {2, 2}, Kind::Static, true);
    Object* unit = Box("Unit", {0, 3}, {0.5f, 0.5f}, Kind::Dynamic, false);
    unit->GetComponent<Rigidbody>()->SetGravityScale(1);
    Object* doomed = Box("Doomed", {10, 0}, {1, 1}, Kind::Dynamic, false);
    auto& m = zone->AddComponent<Meddler>();
    m.victim = unit;
    m.doomed = doomed;
    // The raw pointer must not be used once the object is gone, so the test keeps its own handle
    // to ask about it.
    eng::Handle<Object> doomedH(doomed);
    // Runs until the callback has filled the spawned handle, with a limit of 120 frames so that a
    // missing enter fails the assert below and doesn't loop forever.
    for (int i = 0; i < 120 && !m.spawned; ++i) Frames(1);
    ASSERT_TRUE(m.spawned);
    EXPECT_FALSE(doomedH);
    auto* rb = unit->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->bodyType(), BodyType::Static);
    // The exit follows from the move to x = 30 made inside the callback, and is counted after this
    // further frame.
    Frames(1);
    EXPECT_NEAR(rb->position().x, 30, 1e-4);
    EXPECT_EQ(Count("Zone:exit:Unit"), 1);
    auto& world = eng::PhysicsWorld::Of(scene);
    // The ray goes down at x = -30, where only the object created in the callback stands, so a hit
    // proves that its collider is live in the world.
    auto hit = world.RayCast({-30, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object, m.spawned.get());
    EXPECT_FLOAT_EQ(unit->GetComponent<BoxCollider>()->bounds().size().x, 2);
    Frames(5);
    EXPECT_NEAR(unit->transform().position().y, 0, 1e-4);  // static now: no longer falls
}

TEST_F(Triggers, UnloadingTheSceneReportsNothingAndThePhysicsCarriesOn) {
    Box("Zone", {0, 0}, {2, 2}, Kind::Static, true);
    Box("Unit", {0, 0}, {0.5f, 0.5f}, Kind::Kinematic, false);
    Frames(1);
    // One enter for each side; the list must still hold just these two after the scene is cleared.
    ASSERT_EQ(events.size(), 2u);
    scene.Clear();
    Frames(1);
    EXPECT_EQ(events.size(), 2u);  // no exits into a scene that is going away
    Box("Zone2", {0, 0}, {2, 2}, Kind::Static, true);
    Box("Unit2", {0, 0}, {0.5f, 0.5f}, Kind::Dynamic, false);
    // The same scene is used again after Clear, so new objects must still be paired and reported.
    Frames(1);
    EXPECT_EQ(Count("Zone2:enter:Unit2"), 1);
}

namespace {
// Takes trigger enters only; on its first it adds a full listener to its object.
class EnterOnly : public eng::Component {
  public:
    void OnTriggerEnter(Collider* o) override {
        if (g_events) g_events->push_back(name() + ":first-enter:" + o->object().name());
        // Adds a component to the very object whose components are being called. The flag limits
        // this to the first enter, so exactly one extra log appears.
        if (!added) object().AddComponent<ContactLog>();
        added = true;
    }
    bool added = false;
};
// Takes none of the contact calls.
class Deaf : public eng::Component {};
}  // namespace

// Zone's listeners end up as EnterOnly, its own ContactLog, then the log added during the first
// enter. Whole lists are compared here, so order matters as well as number, and Zone's calls come
// before the visitor's.
TEST_F(Triggers, EachCallGoesToTheComponentsThatTakeItInTheirOrderAndNewOnesHearTheNextEvent) {
    Object* zone = scene.CreateObject("Zone");
    zone->AddComponent<Deaf>();
    zone->AddComponent<EnterOnly>();
    zone->AddComponent<Deaf>();
    auto& box = zone->AddComponent<BoxCollider>();
    box.SetSize({2, 2});
    box.SetTrigger(true);
    zone->AddComponent<ContactLog>();
    Object* a = Box("A", {0.5f, 0}, {0.5f, 0.5f}, Kind::Kinematic, false);
    Frames(1);
    // The log added inside the first enter hears nothing of that enter.
    EXPECT_EQ(events, (std::vector<std::string>{"Zone:first-enter:A", "Zone:enter:A",
                                                "A:enter:Zone"}));
    events.clear();
    // B spans -0.75 to -0.25 and A 0.25 to 0.75, so the two share the zone without touching.
    // "Zone:enter:B" appears twice because the added log now listens too.
    Object* b = Box("B", {-0.5f, 0}, {0.5f, 0.5f}, Kind::Kinematic, false);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Zone:first-enter:B", "Zone:enter:B",
                                                "Zone:enter:B", "B:enter:Zone"}));
    events.clear();
    // One visitor leaves by moving and the other by being destroyed in the same frame. EnterOnly
    // has no exit callback, so each leaves two Zone lines, one for each log.
    a->transform().SetPosition({20, 0, 0});
    scene.Destroy(b);
    Frames(1);
    // Exits go to the logs alone, in component order (the moved one first: the destroyed one
    // hands its exits back when the frame ends).
    EXPECT_EQ(events, (std::vector<std::string>{"Zone:exit:A", "Zone:exit:A", "A:exit:Zone",
                                                "Zone:exit:B", "Zone:exit:B", "B:exit:Zone"}));
}
