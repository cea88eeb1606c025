#include "battle/world/wave_spawner.hpp"

#include <stdexcept>
#include <string>

#include "battle/battle_controller.hpp"
#include "battle/world/hazard_zone.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "skills/config_factory.hpp"

JIANGHU_COMPONENT(WaveSpawner);

void WaveSpawner::Start() {
    count = kBattleCount;
}

bool WaveSpawner::IsBattleUnit(eng::Collider* other) const {
    if (!other) return false;
    BattleController* bc = BattleController::instance;
    Unit* unit = other->object().GetComponent<Unit>();
    return bc && unit && bc->btlUnit.get() == unit;
}

void WaveSpawner::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    eng::Object* marker = other->object().parent();
    if (marker && marker->name() == kNearPointMarker) {
        // The marker has done its work once it is listed: it leaves the physics and the view.
        nearPoints.emplace_back(&other->object());
        marker->SetActive(false);
        return;
    }
    if (IsBattleUnit(other)) StartRoutine(StartArrivalRoutine());
}

void WaveSpawner::OnTriggerExit(eng::Collider* other) {
    if (!IsBattleUnit(other)) return;
    StopAllRoutines();  // a greeting still waiting never comes
    if (!entered) return;
    entered = false;
    timer = 0;
    Announce(HazardZone::kLeaveKey);
    awake = false;
    announced = false;
}

eng::Routine WaveSpawner::StartArrivalRoutine() {
    return Arrival(eng::Handle<WaveSpawner>(this));
}

eng::Routine WaveSpawner::Arrival(eng::Handle<WaveSpawner> self) {
    if (WaveSpawner* zone = self.get())
        if (eng::Object* point = zone->PickNearPoint())
            if (BattleController* bc = BattleController::instance) bc->nearPosTr = point;
    co_await eng::WaitSeconds(kArrivalDelay);
    WaveSpawner* zone = self.get();
    if (!zone) co_return;
    zone->entered = true;
    zone->Announce(HazardZone::kEnterKey);
    zone->awake = true;
    zone->announced = false;
}

void WaveSpawner::Update() {
    if (!hasEm || !awake) return;
    timer += eng::Time::deltaTime;
    // The pace's own fighter comes first: at an interval of 5 s or less the timer never
    // gets past the first fighter's 5 s, so such a zone never announces one.
    if (timer > float(intervalTmp)) {
        timer = 0;
        SpawnEnemy();
    }
    if (timer > kFirstSpawn && !announced) {
        announced = true;
        if (Unit* first = SpawnEnemy())
            if (BattleController* bc = BattleController::instance) {
                std::string text = TextTable::GetText(kAnnounceKey);
                if (auto at = text.find("{0}"); at != std::string::npos)
                    text.replace(at, 3, BattleController::DisplayName(*first));
                bc->ShowToast(text, ToastColor::Normal);
            }
    }
}

eng::Object* WaveSpawner::PickNearPoint() {
    // Points whose marker went away with its object are dropped first.
    std::erase_if(nearPoints, [](const eng::Handle<eng::Object>& p) { return !p; });
    const int n = int(nearPoints.size());
    if (n == 0) return nullptr;
    const int pick = n > 1 ? eng::Random::Range(0, n - 1) : 0;
    return nearPoints[std::size_t(pick)].get();
}

Unit* WaveSpawner::SpawnEnemy() {
    eng::Object* point = PickNearPoint();
    if (!point) return nullptr;  // nowhere to put it
    const auto& units = TemplateLibrary::Get().units;
    if (enemyIndex < 0 || std::size_t(enemyIndex) >= units.size() ||
        units[std::size_t(enemyIndex)].empty()) {
        // A configuration fault of the scene: said, and the zone sends no one.
        eng::Log::Error("battle", "spawn zone '", name(), "': no unit template at position ",
                        enemyIndex, " (the library holds ", units.size(), ")");
        return nullptr;
    }
    const eng::TemplateRef& ref = units[std::size_t(enemyIndex)];
    eng::Object* o = scene().Instantiate(ref.name, point->transform().position());
    auto* unit = o->GetComponent<Unit>();
    if (!unit) {
        scene().Destroy(o);
        throw std::logic_error("unit template '" + ref.name + "' (units " +
                               std::to_string(enemyIndex) + ") of spawn zone '" + name() +
                               "' has no Unit");
    }
    unit->SetAttributes(ConfigFactory::GetInstance().CreateUnitAttributes(unit->unitName));
    return unit;
}

// The zone's object is named in Chinese, shown in the chosen language.
void WaveSpawner::Announce(const char* key) {
    if (BattleController* bc = BattleController::instance)
        bc->ShowToast(TextTable::GetText(key) + TextTable::GetText(HazardZone::kSeparatorKey) +
                          TextTable::Translate(name()),
                      ToastColor::Normal);
}

void WaveSpawner::Read(eng::FieldReader& f) {
    f.Field("enemyIndex", enemyIndex);
    f.Field("intervalTmp", intervalTmp);
    f.Field("count", count);
    f.Field("hasEm", hasEm);
}
