// Trigger benchmark: kinematic units walking back and forth over a static ground, each with a
// range trigger; every range meets the unit bodies and the other ranges it passes.
//
// A static ground 100 units wide (top at y = 0); N units, each a kinematic body with a 0.8 × 0.8
// box resting on the ground and a child range trigger of 4 × 3 centred on it; units evenly over
// x in [2, 98], even ones moving right and odd ones left at 6 units a second, turning at x = 2
// and x = 98. Unit bodies collide only with the ground; ranges see unit bodies and other ranges.
// 600 frames at 60 Hz for N = 200, 1000 and 2000; prints the mean, median and worst frame time
// in milliseconds and the total enter and exit counts. Then the same 1000 and 2000 standing,
// with only one unit in twenty walking (a crowd that stands still should cost next to nothing).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace {
constexpr float kSpeed = 6;

// Turns its unit round at the ends of the ground.
class Walker : public eng::Component {
  public:
    eng::Rigidbody* body = nullptr;
    void Update() override {
        float x = transform().position().x;
        float vx = body->velocity().x;
        if (x >= 98 && vx > 0) body->SetVelocity({-kSpeed, 0});
        if (x <= 2 && vx < 0) body->SetVelocity({kSpeed, 0});
    }
};

// Counts what the range hears, as a game component would.
struct Counts {
    long long enters = 0, exits = 0;
};
class RangeCounter : public eng::Component {
  public:
    Counts* counts = nullptr;
    void OnTriggerEnter(eng::Collider*) override { ++counts->enters; }
    void OnTriggerExit(eng::Collider*) override { ++counts->exits; }
};

void Run(int n, int frames, int walkEvery = 1) {
    eng::Time::Reset();
    eng::Random::Seed(1);
    eng::Scene scene;
    int unitLayer = eng::Layers::FromName("Unit");
    int groundLayer = eng::Layers::FromName("Ground");
    int rangeLayer = eng::Layers::FromName("Trigger");
    // The matrix the scene asks for, whatever layers.json says.
    for (int a : {unitLayer, groundLayer, rangeLayer})
        for (int b : {unitLayer, groundLayer, rangeLayer})
            eng::PhysicsLayers::SetCollision(a, b, false);
    eng::PhysicsLayers::SetCollision(unitLayer, groundLayer, true);
    eng::PhysicsLayers::SetCollision(rangeLayer, unitLayer, true);
    eng::PhysicsLayers::SetCollision(rangeLayer, rangeLayer, true);

    eng::Object* ground = scene.CreateObject("Ground");
    ground->SetLayer(groundLayer);
    ground->transform().SetPosition({50, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>().SetSize({100, 1});

    Counts counts;
    for (int i = 0; i < n; ++i) {
        float x = n == 1 ? 50 : 2 + 96.0f * static_cast<float>(i) / static_cast<float>(n - 1);
        eng::Object* unit = scene.CreateObject("Unit" + std::to_string(i));
        unit->SetLayer(unitLayer);
        unit->transform().SetPosition({x, 0.4f, 0});
        auto& rb = unit->AddComponent<eng::Rigidbody>();
        rb.SetBodyType(eng::Rigidbody::BodyType::Kinematic);
        if (i % walkEvery == 0) rb.SetVelocity({i % 2 == 0 ? kSpeed : -kSpeed, 0});
        unit->AddComponent<eng::BoxCollider>().SetSize({0.8f, 0.8f});
        unit->AddComponent<Walker>().body = &rb;
        eng::Object* range = scene.CreateObject("Range", unit);
        range->SetLayer(rangeLayer);
        auto& zone = range->AddComponent<eng::BoxCollider>();
        zone.SetSize({4, 3});
        zone.SetTrigger(true);
        range->AddComponent<RangeCounter>().counts = &counts;
    }

    std::vector<double> ms;
    ms.reserve(frames);
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        scene.Step(1.0f / 60.0f);
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= static_cast<double>(ms.size());
    double median = sorted.size() % 2
                        ? sorted[sorted.size() / 2]
                        : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    const auto& stats = eng::PhysicsWorld::Of(scene).stats();
    std::printf(
        "N=%-5d%s frames=%d  mean %.3f ms  median %.3f ms  worst %.3f ms  enters %lld  exits %lld"
        "  (range callbacks: %lld enters, %lld exits)\n",
        n, walkEvery > 1 ? " standing" : "", frames, mean, median, sorted.back(),
        static_cast<long long>(stats.triggerEnters), static_cast<long long>(stats.triggerExits),
        counts.enters, counts.exits);
    std::fflush(stdout);
    eng::PhysicsLayers::Reload();
}
}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetLevel(eng::LogLevel::Warn);
    int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    for (int n : {200, 1000, 2000}) Run(n, frames);
    for (int n : {1000, 2000}) Run(n, frames, 20);
    return 0;
}
