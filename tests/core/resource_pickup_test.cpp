/*
 * Drops bodies onto a meat pickup to see which of them consumes it, then checks the pickup's kind
 * and amount. The bodies are templates registered by the fixture, and the collisions come from the
 * physics that Frames runs.
 */
#include "core/resource_pickup.hpp"

#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/lifetime.hpp"

namespace {

eng::Data Json(const char* text) {
    return eng::Data::Parse(text, "resource pickup test");
}

class ResourcePickupTest : public core_testing::CoreTest {
  protected:
    ResourcePickupTest() {
        // Bodies that drop onto the pickup: a unit, and a thrown object that is no unit.
        eng::Assets::AddTemplate("RpTUnit", Json(R"({"name": "Runner", "layer": "Unit",
            "components": [{"type": "Rigidbody", "fixedRotation": true}, {"type": "Unit"}],
            "children": [{"name": "Physics", "layer": "Unit", "position": [0, 0.5, 0],
                          "components": [{"type": "CapsuleCollider", "size": [0.5, 1]}]}]})"));
        eng::Assets::AddTemplate("RpTStone", Json(R"({"name": "Stone", "layer": "Throw",
            "components": [{"type": "Rigidbody"}, {"type": "BaseEntity"},
                           {"type": "BoxCollider", "size": [0.5, 0.5]}]})"));
    }
};

TEST_F(ResourcePickupTest, OnlyAUnitRunningIntoThePickupTakesIt) {
    struct Case {
        const char* body;
        bool taken;
    } cases[] = {{"RpTUnit", true}, {"RpTStone", false}};
    for (const Case& c : cases) {
        // A handle tests false once its object is destroyed, so the pickup can be asked about
        // after it was taken, when a raw pointer would dangle.
        eng::Handle<eng::Object> pickup = scene.Instantiate("PickupMeat", {0, 0, 0});
        // Starts 1.5 above the pickup, and the 60 frames give it time to fall.
        eng::Handle<eng::Object> body = scene.Instantiate(c.body, {0, 1.5f, 0});
        Frames(60);
        EXPECT_EQ(!pickup, c.taken) << c.body;
        EXPECT_TRUE(body) << c.body;
        // Both objects must be gone before the next case builds its pair at the same spot; the
        // extra frame completes the removal.
        if (pickup) scene.Destroy(pickup.get());
        scene.Destroy(body.get());
        Frames(1);
    }
}

TEST_F(ResourcePickupTest, TheTemplateSaysTheKindAndTheAmountCanBeSet) {
    auto* pickup = scene.Instantiate("PickupMeat")->GetComponent<ResourcePickup>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->type, ResourceKind::Meat);
    pickup->SetAmount(7.5f);
    EXPECT_FLOAT_EQ(pickup->amount(), 7.5f);
}

}  // namespace
