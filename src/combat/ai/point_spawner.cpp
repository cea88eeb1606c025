/*
 * Gathers its child objects as free points, waits for the battle to start, then once puts a batch
 * of units on randomly drawn points. The free and taken lists go to CoverPointManager::TickRelease
 * every frame, spawned or not.
 */
#include "combat/ai/point_spawner.hpp"

#include "battle/battle_controller.hpp"
#include "core/unit.hpp"
#include "engine/core/random.hpp"

JIANGHU_COMPONENT(PointSpawner);

void PointSpawner::Start() {
    freePoints.clear();
    for (eng::Object* child : object().children()) freePoints.push_back(child);
}

void PointSpawner::Update() {
    if (!started && CoverPointManager::BattleStarted()) {
        // Set before spawning, so a SpawnAll that returns early is not tried again.
        started = true;
        SpawnAll();
    }
    CoverPointManager::TickRelease(releaseTimer, freePoints, assignments);
}

void PointSpawner::SpawnAll() {
    BattleController* battle = BattleController::instance;
    if (!battle) return;
    for (int n = 0; n < kSpawnCount; ++n) {
        // Points destroyed since Start leave empty handles; dropping them first lets the drawn
        // point be used without a null check.
        std::erase_if(freePoints, [](const eng::Handle<eng::Object>& h) { return !h; });
        if (freePoints.empty()) return;
        Unit* unit = battle->SpawnUnit(kUnitIndex);
        const int i = eng::Random::Range(0, static_cast<int>(freePoints.size()));
        eng::Object* p = freePoints[static_cast<std::size_t>(i)].get();
        unit->transform().SetPosition(p->transform().position() + spawnOffset);
        assignments.emplace_back(unit, p);
        freePoints.erase(freePoints.begin() + i);
    }
}

void PointSpawner::Read(eng::FieldReader& f) {
    f.Field("spawnOffset", spawnOffset);
}
