// Fields benchmark: the fight scene headless with 200 fighters (half on each side, brains on)
// at the battle's game speed, plain and with traps lying about: caltrops and proximity bombs
// of the battle unit, each kept at its count as the enemies spring them (new ones are laid at
// random points clear of enemies, so that they go off as the enemies walk in; their damage is
// kept low so that the armies last the run). Each iteration is one frame; after a second of warm-up
// it times 600 frames and reports the mean and worst frame in milliseconds, the resident
// memory, the trigger pairs the physics follows and how many traps went off.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DJIANGHU_BENCH=ON
//   -DJIANGHU_TESTS=OFF && cmake --build build/bench --target fields_bench &&
//   SDL_AUDIODRIVER=dummy build/bench/fields_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "battle/battle_controller.hpp"
#include "core/balance_config.hpp"
#include "core/message_bus.hpp"
#include "core/player_data.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "effects/entities/bomb.hpp"
#include "effects/entities/caltrop.hpp"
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
constexpr int kFighters = 200;
constexpr float kWest = -33, kEast = 33;
constexpr int kMineFuse = 99999;
constexpr int kTrapDamage = 1;
// New traps are laid this far from every enemy (a mine's reach is 4).
constexpr float kClearance = 5;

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

void BindRecords(BattleController& battle) {
    for (eng::Object* o : battle.unitTr->children())
        if (Unit* u = o->GetComponent<Unit>(); u && !u->attributes)
            u->SetAttributes(ConfigFactory::GetInstance().CreateUnitAttributes(u->unitName));
}

// The traps of one kind still lying; tops them up to the count at random ground points.
template <class Kind>
class TrapPile {
  public:
    TrapPile(int count, int slot) : count_(count), slot_(slot) {}
    // How many went off (or were taken away) since the start.
    int sprung = 0;

    void TopUp(eng::Scene& scene, Unit* owner, const std::vector<float>& enemiesX) {
        const auto before = traps_.size();
        std::erase_if(traps_, [](const eng::Handle<Kind>& h) { return !h; });
        sprung += int(before - traps_.size());
        if (!owner) return;
        for (int tries = 0; int(traps_.size()) < count_ && tries < 4 * count_; ++tries) {
            const float x = eng::Random::Range(kWest, kEast);
            if (std::any_of(enemiesX.begin(), enemiesX.end(),
                            [x](float e) { return std::abs(e - x) < kClearance; }))
                continue;
            eng::Object* o = SkillEntity::SpawnFromSlot(scene, slot_, {x, 0.3f, 0});
            Kind* k = o->GetComponent<Kind>();
            k->damage = kTrapDamage;
            k->Bind(*owner, nullptr);
            if constexpr (std::is_same_v<Kind, Bomb>) k->timeCount = kMineFuse;
            traps_.push_back(k);
        }
    }

  private:
    int count_, slot_;
    std::vector<eng::Handle<Kind>> traps_;
};

void BM_FieldsFrame(benchmark::State& state) {
    const int traps = static_cast<int>(state.range(0));
    eng::Log::SetLevel(eng::LogLevel::Error);
    ResetGameWide();
    eng::Time::Reset();
    eng::Random::Seed(2024);
    eng::Storage::SetDataDir("/tmp/jianghu-fields-bench");
    {
        eng::Scene scene;
        scene.Load("fight");
        scene.Step(kFrame);
        BattleController& battle = *BattleController::instance;
        int present = 0;
        for (eng::Object* o : battle.unitTr->children())
            if (o->GetComponent<Unit>()) ++present;
        for (int i = present; i < kFighters; ++i) {
            const bool west = i % 2 == 0;
            const float t = static_cast<float>(i / 2) / static_cast<float>(kFighters / 2);
            const float x = west ? kWest + t * 28 : kEast - t * 28;
            scene.Instantiate(west ? "unit_ally_swordsman" : "unit_bandit", {x, 0.02f, 0}, 0,
                              battle.unitTr.get());
        }
        BindRecords(battle);
        eng::Time::timeScale = BalanceConfig::gameSpeed;
        TrapPile<Caltrop> caltrops(traps, SkillEntity::kCaltrop);
        TrapPile<Bomb> mines(traps, SkillEntity::kBomb);
        std::vector<float> enemiesX;
        auto topUp = [&] {
            Unit* hero = battle.btlUnit.get();
            enemiesX.clear();
            if (hero)
                for (eng::Object* o : battle.unitTr->children())
                    if (Unit* u = o->GetComponent<Unit>();
                        u && u->GetPlayer() != hero->GetPlayer() && !u->IsDead())
                        enemiesX.push_back(u->transform().position().x);
            caltrops.TopUp(scene, hero, enemiesX);
            mines.TopUp(scene, hero, enemiesX);
        };
        for (int i = 0; i < kWarmUpFrames; ++i) {
            topUp();
            scene.Step(kFrame);
        }
        caltrops.sprung = mines.sprung = 0;

        double total = 0, worst = 0;
        int frames = 0;
        const auto& physics = eng::PhysicsWorld::Of(scene).stats();
        std::int64_t pairsSum = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            topUp();
            scene.Step(kFrame);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            total += ms;
            worst = std::max(worst, ms);
            ++frames;
            pairsSum += physics.triggerPairs;
        }
        state.counters["mean_ms"] = frames ? total / frames : 0;
        state.counters["worst_ms"] = worst;
        state.counters["rss_MB"] = ResidentMegabytes();
        state.counters["trigger_pairs"] = frames ? static_cast<double>(pairsSum) / frames : 0;
        state.counters["caltrops_sprung"] = caltrops.sprung;
        state.counters["mines_sprung"] = mines.sprung;
        int alive = 0;
        for (eng::Object* o : battle.unitTr->children())
            if (Unit* u = o->GetComponent<Unit>(); u && !u->IsDead()) ++alive;
        state.counters["alive_at_end"] = alive;
        scene.Clear();
    }
    ResetGameWide();
}

}  // namespace

// 0: the plain fight; 300: 300 caltrops and 300 proximity bombs lying at all times.
BENCHMARK(BM_FieldsFrame)
    ->Arg(0)
    ->Arg(300)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
