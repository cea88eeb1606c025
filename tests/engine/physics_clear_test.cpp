// A cleared scene's next contents play as they would in a new scene: the physics world that a
// scene keeps across its loads holds nothing of what the last one built and tore down, so the
// same seed plays the same battle again after the hub.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace {

using BodyType = eng::Rigidbody::BodyType;

eng::Object* Box(eng::Scene& scene, float x, float y, BodyType type, eng::Vec2 size) {
    eng::Object* o = scene.CreateObject("Box");
    o->transform().SetPosition({x, y, 0});
    o->AddComponent<eng::Rigidbody>().SetBodyType(type);
    o->AddComponent<eng::BoxCollider>().SetSize(size);
    return o;
}

// Another scene's worth of bodies and triggers, torn down out of their making order.
void Churn(eng::Scene& scene) {
    std::vector<eng::Object*> made;
    for (int i = 0; i < 40; ++i) {
        eng::Object* o =
            Box(scene, float(i % 8) * 1.5f, float(i / 8) * 1.5f, BodyType::Dynamic, {1, 1});
        if (i % 3 == 0) o->AddComponent<eng::CircleCollider>().SetTrigger(true);
        made.push_back(o);
    }
    scene.StepFrames(30, eng::Time::kFixedFrame);
    for (std::size_t i = 0; i < made.size(); i += 2) scene.Destroy(made[i]);
    scene.StepFrames(5, eng::Time::kFixedFrame);
}

// A heap of boxes dropped on a floor, pressing on each other: every bit of where they end up.
std::vector<std::uint32_t> Heap(eng::Scene& scene) {
    Box(scene, 0, -0.5f, BodyType::Static, {40, 1});
    std::vector<eng::Object*> boxes;
    for (int i = 0; i < 24; ++i)
        boxes.push_back(Box(scene, float(i % 6) * 0.9f - 2.5f + 0.1f * float(i / 6),
                            1 + float(i / 6) * 1.1f, BodyType::Dynamic, {1, 1}));
    scene.StepFrames(180, eng::Time::kFixedFrame);
    std::vector<std::uint32_t> bits;
    for (eng::Object* o : boxes) {
        const eng::Vec3 p = o->transform().position();
        bits.push_back(std::bit_cast<std::uint32_t>(p.x));
        bits.push_back(std::bit_cast<std::uint32_t>(p.y));
        bits.push_back(std::bit_cast<std::uint32_t>(o->transform().rotation()));
    }
    return bits;
}

TEST(PhysicsClear, AHeapAfterAClearSettlesBitForBitAsInANewScene) {
    eng::Time::Reset();
    std::vector<std::uint32_t> fresh;
    {
        eng::Scene scene;
        fresh = Heap(scene);
    }
    eng::Time::Reset();
    eng::Scene scene;
    Churn(scene);
    scene.Clear();
    EXPECT_EQ(Heap(scene), fresh);
    // And again after a clear that follows the heap itself.
    scene.Clear();
    Churn(scene);
    scene.Clear();
    EXPECT_EQ(Heap(scene), fresh);
}

}  // namespace
