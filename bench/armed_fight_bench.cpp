// Armed fight benchmark: the fight benchmark's battle with a sword in every fighter's hand (each
// sword adds its own range trigger and its own attack cycle), run at the battle's game speed. Each
// benchmark iteration is one frame; after a second of warm-up it times 600 frames (10 s of play)
// and reports the mean and the worst frame in milliseconds, the resident memory in megabytes and
// the trigger pairs the physics follows. N = 200 and 1000. The frames are timed twice: on the wall
// clock and on this thread's processor clock, which a busy shared machine sways far less.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DJIANGHU_BENCH=ON
//   -DJIANGHU_TESTS=OFF cmake --build build/bench --target armed_fight_bench &&
//   SDL_AUDIODRIVER=dummy build/bench/armed_fight_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <time.h>

#include "battle/battle_controller.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/balance_config.hpp"
#include "core/message_bus.hpp"
#include "core/player_data.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/storage.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics_world.hpp"
#include "skills/config_factory.hpp"
#include "skills/perks/perk_system.hpp"

namespace {

constexpr int kWarmUpFrames = 60;
constexpr int kTimedFrames = 600;
constexpr float kFrame = 1.0f / 60.0f;
// The battle field the fighters are spread over (inside the scene's walls).
constexpr float kWest = -33, kEast = 33;

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void ResetGameWide() {
    PlayerRegistry::ResetInstance();
    PerkSystem::ResetInstance();
    MessageBus::ResetInstance();
    PlayerData::ResetInstance();
    ConfigFactory::ResetInstance();
    BalanceConfig::ResetToDefaults();
}

// Puts a sword at a mount point behind the fighter's shoulder (the point turns with it); a
// fighter that has its record already is bound to the sword at once, the others when they get
// their record.
void Arm(eng::Scene& scene, Unit& u) {
    if (u.weapon) return;
    eng::Object* body = u.body.get();
    eng::Object* mount = scene.CreateObject("MountPos", body ? body : &u.object());
    mount->transform().SetLocalPosition({0.9f, 2.0f, 0});
    u.mountPos = mount;
    eng::Object* holder = scene.Instantiate("wp_jian", &u.object());
    holder->transform().SetLocalPosition({0.9f, 2.0f, 0});
    eng::Object* blade = holder->FindChild("Root")->FindChild("Mid")->FindChild("Jian");
    u.weapon = blade->GetComponent<Weapon>();
    if (u.attributes) u.weapon->BindUnit(&u);
}

// Every fighter in the unit container gets the record of its name, as the battle gives it.
void BindRecords(BattleController& battle) {
    for (eng::Object* o : battle.unitTr->children())
        if (Unit* u = o->GetComponent<Unit>(); u && !u->attributes)
            u->SetAttributes(ConfigFactory::GetInstance().CreateUnitAttributes(u->unitName));
}

void BM_ArmedFightFrame(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    eng::Log::SetLevel(eng::LogLevel::Error);
    ResetGameWide();
    eng::Time::Reset();
    eng::Random::Seed(2024);
    eng::Storage::SetDataDir("/tmp/jianghu-armed-fight-bench");
    {
        eng::Scene scene;
        scene.Load("fight");
        scene.Step(kFrame);
        BattleController& battle = *BattleController::instance;
        // The scene's own fighters, then the rest: the player's side from the west, the other
        // from the east, evenly spread.
        int present = 0;
        for (eng::Object* o : battle.unitTr->children())
            if (o->GetComponent<Unit>()) ++present;
        for (int i = present; i < fighters; ++i) {
            const bool west = i % 2 == 0;
            const float t =
                static_cast<float>(i / 2) / static_cast<float>(std::max(fighters / 2, 1));
            const float x = west ? kWest + t * 28 : kEast - t * 28;
            scene.Instantiate(west ? "unit_ally_swordsman" : "unit_bandit", {x, 0.02f, 0}, 0,
                              battle.unitTr.get());
        }
        for (eng::Object* o : battle.unitTr->children())
            if (Unit* u = o->GetComponent<Unit>()) Arm(scene, *u);
        BindRecords(battle);
        eng::Time::timeScale = BalanceConfig::gameSpeed;
        for (int i = 0; i < kWarmUpFrames; ++i) scene.Step(kFrame);

        double total = 0, worst = 0, cpuTotal = 0, cpuWorst = 0;
        int frames = 0;
        const auto& physics = eng::PhysicsWorld::Of(scene).stats();
        std::int64_t pairsSum = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadMilliseconds();
            scene.Step(kFrame);
            const double cpu = ThreadMilliseconds() - cpuStart;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            total += ms;
            worst = std::max(worst, ms);
            cpuTotal += cpu;
            cpuWorst = std::max(cpuWorst, cpu);
            ++frames;
            pairsSum += physics.triggerPairs;
        }
        int alive = 0;
        for (eng::Object* o : battle.unitTr->children())
            if (Unit* u = o->GetComponent<Unit>(); u && !u->IsDead()) ++alive;
        state.counters["mean_ms"] = frames ? total / frames : 0;
        state.counters["worst_ms"] = worst;
        state.counters["cpu_mean_ms"] = frames ? cpuTotal / frames : 0;
        state.counters["cpu_worst_ms"] = cpuWorst;
        state.counters["rss_MB"] = ResidentMegabytes();
        state.counters["alive_at_end"] = alive;
        state.counters["trigger_pairs"] =
            frames ? static_cast<double>(pairsSum) / frames : 0;  // followed, on average
        scene.Clear();
    }
    ResetGameWide();
}

}  // namespace

BENCHMARK(BM_ArmedFightFrame)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
