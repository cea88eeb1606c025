/*
 * Checks rigid bodies against motion worked out by hand. Tests place boxes, step frames and
 * compare positions, speeds and step counts; at normal time scale a frame is one fixed step of
 * 1/60 s, so 60 frames are a second. Bodies write their results to their transforms, and a write
 * to a transform moves the body in return. Gravity of 20 units downward underlies the expected
 * falls and jumps.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/core/data.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/core/time.hpp"
#include "support/test_scene.hpp"

using eng::BoxCollider;
using eng::Object;
using eng::PhysicsWorld;
using eng::Rigidbody;
using eng::Vec2;
using testing_support::SceneTest;
using BodyType = Rigidbody::BodyType;

namespace {
class Bodies : public SceneTest {
  protected:
    // The time scale is static and would otherwise slow or stop the bodies of later tests.
    ~Bodies() override { eng::Time::timeScale = 1; }
    // With the default size of 1 by 1 and no mass set, a body has mass 1 and rests with its centre
    // 0.5 above a floor. Other sizes or masses change the numbers tests rely on.
    Rigidbody& Body(const char* name, Vec2 at, BodyType type, Vec2 size = {1, 1}) {
        Object* o = scene.CreateObject(name);
        o->transform().SetPosition({at.x, at.y, 0});
        auto& rb = o->AddComponent<Rigidbody>();
        rb.SetBodyType(type);
        o->AddComponent<BoxCollider>().SetSize(size);
        return rb;
    }
    void Ground() {
        Object* g = scene.CreateObject("Ground");
        g->SetLayer(eng::Layers::FromName("Ground"));
        // The slab is 1 high and centred at -0.5, which puts its top at exactly 0. It has no rigid
        // body and still holds up what falls on it.
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>().SetSize({100, 1});
    }
};
}  // namespace

TEST_F(Bodies, GravityPullsAtTheSettingsValueScaledPerBody) {
    EXPECT_EQ(PhysicsWorld::Of(scene).gravity(), (Vec2{0, -20}));
    auto& a = Body("A", {0, 100}, BodyType::Dynamic);
    auto& b = Body("B", {5, 100}, BodyType::Dynamic);
    b.SetGravityScale(0.5f);
    // One second of gravity gives speeds of 20 and, at half scale, 10. The exact fall is 0.5 * 20
    // * 1 = 10, but a stepped sum differs a little: adding speed before each of 60 moves would
    // give 10.17, hence the wide tolerance.
    Frames(60);
    EXPECT_NEAR(a.velocity().y, -20, 0.01f);
    EXPECT_NEAR(b.velocity().y, -10, 0.01f);
    EXPECT_NEAR(a.transform().position().y, 100 - 10, 0.2f);  // ½gt², stepped
    EXPECT_EQ(a.transform().position().y, a.position().y);
}

TEST_F(Bodies, StepsFollowScaledTimeAndStopAtTimeScaleZero) {
    auto& a = Body("A", {0, 0}, BodyType::Kinematic);
    a.SetVelocity({6, 0});
    eng::Time::timeScale = 0;
    Frames(30);
    EXPECT_EQ(a.transform().position().x, 0);
    EXPECT_EQ(PhysicsWorld::Of(scene).stats().steps, 0);
    eng::Time::timeScale = 2;
    Frames(30);  // one scaled second: 60 fixed steps
    EXPECT_EQ(PhysicsWorld::Of(scene).stats().steps, 60);
    EXPECT_NEAR(a.transform().position().x, 6, 1e-3);
    eng::Time::timeScale = 1.8f;
    // Each frame is worth 1.8 steps, and the unused fraction must carry over to the next. Ten
    // frames then add 18 steps to the earlier 60; dropping fractions would add only 10.
    Frames(10);  // 0.3 s of scaled time
    EXPECT_EQ(PhysicsWorld::Of(scene).stats().steps, 78);
}

TEST_F(Bodies, ImpulsesAndForcesMoveByMass) {
    auto& a = Body("A", {0, 0}, BodyType::Dynamic);
    a.SetGravityScale(0);
    a.SetMass(2);
    EXPECT_FLOAT_EQ(a.mass(), 2);
    // An impulse changes speed at once by impulse over mass, 4 / 2 = 2, with no frame needed.
    a.AddImpulse({4, 0});
    EXPECT_NEAR(a.velocity().x, 2, 1e-5);
    a.SetVelocity({0, 0});
    // The force must be added again before each step. 4 / 2 = 2 units per second squared over 60
    // steps of 1/60 s ends at a speed of 2.
    for (int i = 0; i < 60; ++i) {
        a.AddForce({0, 4});  // a force acts for one step
        Frames(1);
    }
    EXPECT_NEAR(a.velocity().y, 2, 1e-3);
    auto& k = Body("K", {5, 0}, BodyType::Kinematic);
    k.AddImpulse({100, 0});  // kinematic bodies take no pushes
    EXPECT_EQ(k.velocity().x, 0);
}

TEST_F(Bodies, BodyTypesSwitchAtRunTime) {
    Ground();
    auto& a = Body("A", {0, 3}, BodyType::Kinematic);
    Frames(30);
    EXPECT_NEAR(a.transform().position().y, 3, 1e-5);  // kinematic: no gravity
    a.SetBodyType(BodyType::Dynamic);
    // Falling 2.5 units at gravity 20 takes about half a second, 30 frames, which leaves the other
    // 60 for coming to rest.
    Frames(90);
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.02f);  // fell and rests on the ground
    a.SetBodyType(BodyType::Static);
    a.transform().SetPosition({0, 6, 0});
    Frames(30);
    EXPECT_NEAR(a.transform().position().y, 6, 1e-5);
    EXPECT_EQ(a.velocity(), (Vec2{0, 0}));
}

TEST_F(Bodies, TransformWritesTeleportAndBodiesWriteBack) {
    auto& a = Body("A", {0, 0}, BodyType::Kinematic);
    a.SetVelocity({3, 0});
    // 20 frames at speed 3 cover 3 * 20 / 60 = 1 unit.
    Frames(20);
    EXPECT_NEAR(a.transform().position().x, 1, 1e-4);
    a.transform().SetPosition({-10, 2, 5});  // depth z stays the object's own
    Frames(1);
    // The teleport keeps the velocity, so the step that follows adds 3 / 60 = 0.05 to the new
    // place.
    EXPECT_NEAR(a.position().x, -10 + 0.05f, 1e-4);
    EXPECT_NEAR(a.transform().position().y, 2, 1e-5);
    EXPECT_EQ(a.transform().position().z, 5);
    // A parent's move carries a body below it too.
    Object* holder = scene.CreateObject("Holder");
    auto& child = Body("Child", {0, 0}, BodyType::Kinematic);
    child.object().SetParent(holder);
    holder->transform().SetPosition({40, 0, 0});
    Frames(1);
    EXPECT_NEAR(child.position().x, 40, 1e-4);
}

TEST_F(Bodies, FixedRotationKeepsABodyUpright) {
    Ground();
    auto& free = Body("Free", {0, 2}, BodyType::Dynamic);
    auto& fixed = Body("Fixed", {5, 2}, BodyType::Dynamic);
    fixed.SetFixedRotation(true);
    for (auto* rb : {&free, &fixed}) {
        rb->AddTorque(50, Rigidbody::ForceMode::Impulse);
        // Clears only the linear speed; the spin from the torque stays. In the next 10 frames the
        // boxes fall about 0.3 units and don't reach the ground, so any turning comes from the
        // torque.
        rb->SetVelocity({0, 0});
    }
    Frames(10);
    EXPECT_GT(std::fabs(free.transform().rotation()), 5);
    EXPECT_EQ(fixed.transform().rotation(), 0);
    EXPECT_FLOAT_EQ(fixed.mass(), 1);
}

TEST_F(Bodies, AJumpRisesPeaksAndLands) {
    Ground();
    auto& a = Body("Jumper", {0, 0.5f}, BodyType::Dynamic);
    a.SetFixedRotation(true);
    // Lets the body settle, so that the jump starts from rest on the ground.
    Frames(5);
    a.AddImpulse({0, 10});  // mass 1: 10 units a second upwards
    float peak = 0, y = 0;
    int landed = -1;
    // Ends at the first landing or after two seconds. If the body never lands, the marker stays -1
    // and the lower bound below fails. The first frames are skipped so that take-off can't count
    // as landing.
    for (int i = 0; i < 120 && landed < 0; ++i) {
        Frames(1);
        y = a.transform().position().y;
        peak = std::max(peak, y);
        if (i > 5 && y < 0.52f) landed = i;
    }
    // The peak is 0.5 + 100 / 40 = 3. Flight lasts 20 / 20 = 1 s, about 60 frames, inside the
    // window of 51 to 65.
    EXPECT_NEAR(peak, 0.5f + 10 * 10 / (2 * 20.0f), 0.15f);  // v² / 2g
    EXPECT_GT(landed, 50);                                   // up and down takes 2v/g = 1 s
    EXPECT_LT(landed, 66);
}

TEST_F(Bodies, TemplatesDeclareBodiesCollidersAndLayers) {
    eng::Assets::AddTemplate("PhysTplUnit", eng::Data::Parse(R"({
        "name": "Swordsman", "layer": "Unit",
        "components": [
          {"type": "Rigidbody", "bodyType": "Kinematic", "gravityScale": 0.5, "mass": 3,
           "fixedRotation": true, "drag": 0.1},
          {"type": "CapsuleCollider", "size": [0.6, 1.6], "offset": [0, 0.8], "friction": 0}],
        "children": [{"name": "Range", "layer": "Trigger", "components": [
          {"type": "BoxCollider", "size": [4, 3], "isTrigger": true}]}]})",
                                                             "test"));
    Object* o = scene.Instantiate("PhysTplUnit", {3, 0, 0});
    auto* rb = o->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_TRUE(rb->fixedRotation());
    auto* capsule = o->GetComponent<eng::CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->width(), 0.6f);
    EXPECT_FLOAT_EQ(capsule->height(), 1.6f);
    // The offset of 0.8 lifts a capsule 1.6 high by half its height, so it spans 0 to 1.6 above
    // the object's origin.
    EXPECT_NEAR(capsule->bounds().min.y, 0, 1e-5);
    auto* range = o->FindChild("Range")->GetComponent<BoxCollider>();
    EXPECT_TRUE(range->isTrigger());
    EXPECT_FLOAT_EQ(range->width(), 4);
    EXPECT_EQ(range->layer(), eng::Layers::FromName("Trigger"));
    // The child has no rigid body of its own, so its collider attaches to the one on its parent.
    EXPECT_EQ(range->attachedRigidbody(), rb);
    // The unit is found by a downward ray on its layer.
    auto hit = PhysicsWorld::Of(scene).RayCast({3, 5}, {0, -1}, 10, eng::Layers::Mask({"Unit"}));
    // The ray starts at height 5 and stops at the capsule's top, 1.6. The mask lets in only the
    // Unit layer, which keeps the child's trigger box out of the result.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 1.6f, 1e-4);

    eng::Assets::AddTemplate(
        "PhysTplBad",
        eng::Data::Parse(R"({"components": [{"type": "Rigidbody", "bodyType": "Floating"}]})",
                         "test"));
    // The wrong body type is reported when the template is instantiated; parsing and adding it
    // above raise nothing.
    EXPECT_THROW(scene.Instantiate("PhysTplBad"), eng::FieldError);
}

TEST_F(Bodies, TriggersWeighNothingAndOnlySolidsShapeTheTurn) {
    // The same body twice, once with a wide range far off its side: the range must not make
    // it harder to turn (nor shift its centre, which would make it swing).
    auto& plain = Body("Plain", {0, 5}, BodyType::Dynamic);
    auto& ranged = Body("Ranged", {10, 5}, BodyType::Dynamic);
    Object* range = scene.CreateObject("Range", &ranged.object());
    range->transform().SetLocalPosition({6, 0, 0});
    auto& zone = range->AddComponent<BoxCollider>();
    zone.SetSize({8, 4});
    zone.SetTrigger(true);
    for (auto* rb : {&plain, &ranged}) {
        rb->SetGravityScale(0);
        rb->AddTorque(2, Rigidbody::ForceMode::Impulse);
    }
    EXPECT_FLOAT_EQ(ranged.angularVelocity(), plain.angularVelocity());
    EXPECT_GT(std::fabs(plain.angularVelocity()), 1);
    Frames(3);
    // A centre of mass pulled toward the range, 6 units to the side, would swing the body around
    // that point and change its height.
    EXPECT_NEAR(ranged.position().y, 5, 1e-4);  // spinning about its own middle
    EXPECT_FLOAT_EQ(ranged.mass(), 1);
    // Turning the range solid makes it count.
    zone.SetTrigger(false);
    // Removes the earlier spin, so the next reading shows just the new impulse. The same push must
    // now give less than half the plain body's spin.
    ranged.SetAngularVelocity(0);
    ranged.AddTorque(2, Rigidbody::ForceMode::Impulse);
    EXPECT_LT(std::fabs(ranged.angularVelocity()), std::fabs(plain.angularVelocity()) * 0.5f);
}
