// Fight benchmark: the fight scene headless with N fighters (half on each side, every one with
// its brain on), run at the battle's game speed. Each benchmark iteration is one frame; after a
// second of warm-up it times 600 frames (10 s of play) and reports the mean and the worst frame
// in milliseconds, the resident memory in megabytes and the trigger pairs the physics follows.
// N = 50, 200 and 1000. The `battle` case runs the battle scene itself once the opening has
// handed control over: the wave units topped up to the unit cap, every spawn zone sending its
// fighters, and the hero (untouchable, so the run lasts) inside a zone.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DJIANGHU_BENCH=ON
//   -DJIANGHU_TESTS=OFF cmake --build build/bench --target fight_bench && SDL_AUDIODRIVER=dummy
//   build/bench/fight_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "battle/battle_controller.hpp"
#include "battle/world/wave_spawner.hpp"
#include "core/balance_config.hpp"
#include "core/message_bus.hpp"
#include "core/player_data.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/core/random.hpp"
#include "engine/core/storage.hpp"
#include "engine/core/time.hpp"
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

void ResetGameWide() {
    PlayerRegistry::ResetInstance();
    PerkSystem::ResetInstance();
    MessageBus::ResetInstance();
    PlayerData::ResetInstance();
    ConfigFactory::ResetInstance();
    BalanceConfig::ResetToDefaults();
}

// Every fighter in the unit container gets the record of its name, as the battle gives it.
void BindRecords(BattleController& battle) {
    for (eng::Object* o : battle.unitTr->children())
        if (Unit* u = o->GetComponent<Unit>(); u && !u->attributes)
            u->SetAttributes(ConfigFactory::GetInstance().CreateUnitAttributes(u->unitName));
}

void BM_FightFrame(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    eng::Log::SetLevel(eng::LogLevel::Error);
    ResetGameWide();
    eng::Time::Reset();
    eng::Random::Seed(2024);
    eng::Storage::SetDataDir("/tmp/jianghu-fight-bench");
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
        BindRecords(battle);
        eng::Time::timeScale = BalanceConfig::gameSpeed;
        for (int i = 0; i < kWarmUpFrames; ++i) scene.Step(kFrame);

        double total = 0, worst = 0;
        int frames = 0;
        const auto& physics = eng::PhysicsWorld::Of(scene).stats();
        std::int64_t pairsSum = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            scene.Step(kFrame);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            total += ms;
            worst = std::max(worst, ms);
            ++frames;
            pairsSum += physics.triggerPairs;
        }
        int alive = 0;
        for (eng::Object* o : battle.unitTr->children())
            if (Unit* u = o->GetComponent<Unit>(); u && !u->IsDead()) ++alive;
        state.counters["mean_ms"] = frames ? total / frames : 0;
        state.counters["worst_ms"] = worst;
        state.counters["rss_MB"] = ResidentMegabytes();
        state.counters["alive_at_end"] = alive;
        state.counters["trigger_pairs"] =
            frames ? static_cast<double>(pairsSum) / frames : 0;  // followed, on average
        scene.Clear();
    }
    ResetGameWide();
}

void BM_BattleFrame(benchmark::State& state) {
    eng::Log::SetLevel(eng::LogLevel::Error);
    ResetGameWide();
    eng::Time::Reset();
    eng::Random::Seed(2024);
    eng::Storage::SetDataDir("/tmp/jianghu-fight-bench");
    {
        eng::Scene scene;
        scene.Load("battle");
        BattleController& battle = *BattleController::instance;
        // Every zone sends fighters, including the one the hero starts in.
        for (eng::Object* o : battle.enemyArea->children())
            if (auto* zone = o->GetComponent<WaveSpawner>()) zone->hasEm = true;
        for (int i = 0; i < 60 * 30 && !battle.canControl; ++i) scene.Step(kFrame);
        if (Unit* hero = battle.btlUnit.get()) hero->invincibleTime = 1e9f;
        while (static_cast<int>(battle.unitTr->children().size()) < BattleController::kUnitCap)
            if (!battle.SpawnEnemy(0, false)) break;
        for (int i = 0; i < kWarmUpFrames; ++i) scene.Step(kFrame);

        double total = 0, worst = 0;
        int frames = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            scene.Step(kFrame);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            total += ms;
            worst = std::max(worst, ms);
            ++frames;
        }
        int zoneFighters = 0;
        for (eng::Object* o : scene.roots())
            if (o->GetComponent<Unit>()) ++zoneFighters;
        state.counters["mean_ms"] = frames ? total / frames : 0;
        state.counters["worst_ms"] = worst;
        state.counters["rss_MB"] = ResidentMegabytes();
        state.counters["units"] = static_cast<double>(battle.unitTr->children().size());
        state.counters["zone_fighters"] = zoneFighters;
        scene.Clear();
    }
    ResetGameWide();
}

}  // namespace

BENCHMARK(BM_BattleFrame)
    ->Name("battle")
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FightFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
