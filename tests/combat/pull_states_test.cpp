// The tornado's helix and the swallowing pull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/states/spiral_state.hpp"
#include "combat/states/vortex_state.hpp"
#include "core/base_entity.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "states_fixture.hpp"

namespace {
using PullStatesTest = states_testing::StatesTest;

// Counts what comes into and goes out of its trigger box.
class Gate : public eng::Component {
  public:
    // The counts are never reset, so they cover the gate's whole life and a test reads them once
    // at its end.
    int enters = 0, exits = 0;
    void OnTriggerEnter(eng::Collider*) override { ++enters; }
    void OnTriggerExit(eng::Collider*) override { ++exits; }
};

// The box is centred on the point: at {4.5, 3} with size {1, 6} it covers x 4 to 5 and y 0 to 6.
// It is a trigger, so it reports a passing unit without blocking it.
Gate& AddGate(eng::Scene& scene, eng::Vec2 at, eng::Vec2 size) {
    eng::Object* o = scene.CreateObject("Gate");
    o->SetLayer(eng::Layers::FromName("Trigger"));
    o->transform().SetPosition({at.x, at.y, 0});
    auto& box = o->AddComponent<eng::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    return o->AddComponent<Gate>();
}

// A bare entity with no collider or sprite: the spiral tests need only its position and its scale.
BaseEntity& Tornado(eng::Scene& scene, eng::Vec2 at, float scale) {
    eng::Object* o = scene.CreateObject("Tornado");
    o->transform().SetPosition({at.x, at.y, 0});
    o->transform().SetLocalScale({scale, scale, 1});
    return o->AddComponent<BaseEntity>();
}

TEST_F(PullStatesTest, TheHelixRisesToItsCapAndSwingsByTheTornadosScale) {
    for (float scale : {1.0f, 2.0f}) {
        // Each scale gets its own spot: scale 1 stands at x = -10 and scale 2 at x = 10.
        Unit& u = Spawn("unit_bandit", {-30 + 20 * scale, 0.02f}, 1);
        BaseEntity& tornado = Tornado(scene, {-30 + 20 * scale, 0}, scale);
        Frames(10);
        Fsm(u).EnterSpiralState(&tornado);
        EXPECT_TRUE(u.rb->isKinematic());
        float top = 0, swing = 0, spun = 0;
        // Eight seconds at 60 frames a second, well past the climb. Keeping the maximum means the
        // height check below fails both for a helix that stops short and for one that overshoots
        // its cap.
        for (int f = 0; f < 60 * 8; ++f) {
            Frames(1);
            top = std::max(top, Y(u));
            swing = std::max(swing, std::fabs(X(u) - tornado.transform().position().x));
            spun = std::max(spun, std::fabs(u.sprite->transform().localRotation()));
        }
        EXPECT_NEAR(top, 15 * scale, 1e-3f) << "scale " << scale;
        // The swing is sampled once a frame and its peak can fall between two samples, hence a
        // wider tolerance than for the height.
        EXPECT_NEAR(swing, 5 * scale, 0.05f) << "scale " << scale;
        EXPECT_GT(spun, 300);
        Fsm(u).ClearStates();  // the tornado lets go
        EXPECT_EQ(u.rb->bodyType(), eng::Rigidbody::BodyType::Dynamic);
        EXPECT_FLOAT_EQ(u.sprite->transform().localRotation(), 0);
        // One more frame shows that no late tick of the ended state turns the sprite again.
        Frames(1);
        EXPECT_FLOAT_EQ(u.sprite->transform().localRotation(), 0);
        scene.Destroy(&u.object());
        scene.Destroy(&tornado.object());
        Frames(1);
    }
}

TEST_F(PullStatesTest, TheHelixReachesItsCapAfterThreeSecondsAtScaleOne) {
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    BaseEntity& tornado = Tornado(scene, {0, 0}, 1);
    Frames(10);
    Fsm(u).EnterSpiralState(&tornado);
    // The small margin absorbs float rounding at the cap. A helix that never gets there makes
    // FramesUntil return -1, which also fails the check for 180 frames, or 3 seconds.
    const int n = FramesUntil([&] { return Y(u) >= 15 - 1e-3f; });
    EXPECT_NEAR(n, 180, 3);
}

TEST_F(PullStatesTest, ASpiralWhoseTornadoIsGoneEnds) {
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    BaseEntity& tornado = Tornado(scene, {0, 0}, 1);
    Frames(10);
    Fsm(u).EnterSpiralState(&tornado);
    Frames(30);
    // The state was entered with a pointer to this entity, so it has to notice the loss and end by
    // itself, giving the body back to the physics.
    scene.Destroy(&tornado.object());
    Frames(2);
    EXPECT_FALSE(Fsm(u).HasActiveState<SpiralState>());
    EXPECT_EQ(u.rb->bodyType(), eng::Rigidbody::BodyType::Dynamic);
    // It falls back down.
    ASSERT_GT(FramesUntil([&] { return Y(u) < 0.1f; }), 0);
}

TEST_F(PullStatesTest, ASpunUnitStillMeetsRangeTriggers) {
    Unit& u = Spawn("unit_bandit", {0, 0.02f}, 1);
    BaseEntity& tornado = Tornado(scene, {0, 0}, 1);
    // The helix swings 5 to each side at scale 1, so its outer edge sweeps through this gate at x
    // 4 to 5. The spun body is kinematic and must still raise trigger events.
    Gate& gate = AddGate(scene, {4.5f, 3}, {1, 6});
    Frames(10);
    Fsm(u).EnterSpiralState(&tornado);
    Frames(180);
    EXPECT_GE(gate.enters, 1);
    EXPECT_GE(gate.exits, 1);
}

// One row for each force, with the open time window in which its callback must come.
struct PullCase {
    int force;
    float low, high;  // seconds to completion
};

TEST_F(PullStatesTest, APullEndsOnArrivalOrAfterEightSecondsAndAlwaysSaysArrived) {
    // Force 10 spirals in from 10 away in about a second; force 2 circles outside and gives up.
    for (PullCase c : {PullCase{10, 0.7f, 1.6f}, PullCase{2, 7.9f, 8.1f}}) {
        Unit& u = Spawn("unit_bandit", {0, 10}, 1);
        eng::Object* centre = scene.CreateObject("Mouth");
        centre->transform().SetPosition({0, 0, 0});
        Frames(1);
        int calls = 0;
        bool arrived = false;
        // Time is taken inside the callback on the game clock, so it marks the pull's own end and
        // not the frame on which the test noticed it.
        double at = -1;
        const double start = eng::Time::time;
        Fsm(u).EnterVortexState(&u, centre, c.force, [&](bool getToPos) {
            ++calls;
            arrived = getToPos;
            at = eng::Time::time - start;
        });
        // The protection has to hold from the moment of entry, before any frame has run; the time
        // is back at 0 once the pull completes.
        EXPECT_GT(u.invincibleTime, 9999);
        EXPECT_TRUE(u.isIgnore);
        Frames(10);
        EXPECT_LT(u.transform().localScale().x, 1);
        // 600 frames are ten seconds, enough for the weak pull to reach its eight-second limit.
        ASSERT_GT(FramesUntil([&] { return calls > 0; }, 600), 0) << "force " << c.force;
        EXPECT_EQ(calls, 1);
        // The flag is true for the weak pull as well, so a caller cannot use it to tell an arrival
        // from a timeout.
        EXPECT_TRUE(arrived);
        EXPECT_GT(at, c.low) << "force " << c.force;
        EXPECT_LT(at, c.high) << "force " << c.force;
        EXPECT_EQ(u.invincibleTime, 0);
        EXPECT_FALSE(Fsm(u).HasActiveState<VortexState>());
        scene.Destroy(&u.object());
        scene.Destroy(centre);
        Frames(1);
    }
}

TEST_F(PullStatesTest, AStrongPullShrinksAndTurnsTheUnit) {
    Unit& u = Spawn("unit_bandit", {0, 30}, 1);
    eng::Object* centre = scene.CreateObject("Mouth");
    centre->transform().SetPosition({0, -1000, 0});  // far: the pull never arrives in time
    Frames(1);
    Fsm(u).EnterVortexState(&u, centre, 10, [](bool) {});
    Frames(60);
    // 0.2 of its scale and 10 degrees a second.
    EXPECT_NEAR(u.transform().localScale().x, 0.8f, 0.01f);
    EXPECT_NEAR(u.transform().rotation(), 10, 0.2f);
    // Six seconds in all, still inside the eight-second limit. At 0.2 a second the scale would
    // fall from 1 to -0.2 by now, so the band from 0.29 to 0.3 proves that the shrinking stops at
    // a floor, reached after about 3.5 seconds.
    Frames(60 * 5);
    EXPECT_LE(u.transform().localScale().x, 0.3f);
    EXPECT_GT(u.transform().localScale().x, 0.29f);
}

TEST_F(PullStatesTest, APullKeepsTheLastPointOfACentreThatIsGone) {
    Unit& u = Spawn("unit_bandit", {0, 10}, 1);
    eng::Object* centre = scene.CreateObject("Mouth");
    centre->transform().SetPosition({0, 0, 0});
    Frames(1);
    bool done = false;
    Fsm(u).EnterVortexState(&u, centre, 10, [&](bool) { done = true; });
    Frames(5);
    scene.Destroy(centre);
    ASSERT_GT(FramesUntil([&] { return done; }, 600), 0);
    const eng::Vec3 at = u.transform().position();
    // Being within about 1 of the old centre shows a real arrival. Waiting for the callback alone
    // would not, since a timeout calls it too.
    EXPECT_LT(std::hypot(at.x, at.y), 1.01f);
}

TEST_F(PullStatesTest, APulledUnitStillMeetsRangeTriggersAndNothingClearsThePull) {
    Unit& u = Spawn("unit_bandit", {0, 10}, 1);
    eng::Object* centre = scene.CreateObject("Mouth");
    centre->transform().SetPosition({0, 0, 0});
    // The gate covers x -15 to 15 and y 4 to 6, a band the unit must cross on its way from y = 10
    // to the centre, however far it circles sideways.
    Gate& gate = AddGate(scene, {0, 5}, {30, 2});
    Frames(1);
    bool done = false;
    Fsm(u).EnterVortexState(&u, centre, 10, [&](bool) { done = true; });
    // The same call ends a spiral at once, but a pull has to survive it and run to its callback.
    Fsm(u).ClearStates();
    EXPECT_TRUE(Fsm(u).HasActiveState<VortexState>());
    ASSERT_GT(FramesUntil([&] { return done; }, 600), 0);
    Frames(2);
    EXPECT_GE(gate.enters, 1);
    EXPECT_GE(gate.exits, 1);
}

}  // namespace
