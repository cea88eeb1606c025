#pragma once
// An enemy spawn zone: a trigger area over part of the map. Its budget of units (`count`)
// feeds the battle's waves; while the hero stands in it, it announces itself and sends its own
// fighters at the hero from its near points, and its near points become the battle's night
// spawn point. Near points are marker objects inside the zone that register themselves when
// the physics first reports them in the zone.
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class Unit;

class WaveSpawner : public eng::Component {
  public:
    // A collider whose parent carries this name is a near point of the zone it stands in.
    static constexpr const char* kNearPointMarker = "NearPoint";
    // The announcement of the zone's first fighter of a visit.
    static constexpr const char* kAnnounceKey = "wave_zone_announce";
    // Game seconds after entering before the zone greets the hero, and before its first fighter.
    static constexpr float kArrivalDelay = 2.0f;
    static constexpr float kFirstSpawn = 5.0f;
    // Every battle starts each zone with this budget, whatever the scene says.
    static constexpr int kBattleCount = 80;

    // Position in the template library's unit templates of the zone's fighters.
    int enemyIndex = 0;
    // Game seconds between two of the zone's own fighters.
    int intervalTmp = 10;
    // Units the waves still draw from the zone.
    int count = 100;
    // The zone takes part in the waves and spawns its own fighters.
    bool hasEm = false;

    // Registered near points, in the order they reported.
    std::vector<eng::Handle<eng::Object>> nearPoints;
    // The arrival delay has passed during the hero's present visit.
    bool entered = false;
    // The zone's own spawning runs.
    bool awake = false;
    // The visit's first, announced fighter came.
    bool announced = false;
    float timer = 0;

    // A fighter of the zone's template at a near point (never the last registered one); none
    // when the zone has no near point.
    Unit* SpawnEnemy();
    // The hero's arrival: the night point, the delay, the greeting, the waking.
    eng::Routine StartArrivalRoutine();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    void Read(eng::FieldReader& f) override;

  private:
    bool IsBattleUnit(eng::Collider* other) const;
    // A near point drawn from all but the last; none without near points.
    eng::Object* PickNearPoint();
    void Announce(const char* key);
    static eng::Routine Arrival(eng::Handle<WaveSpawner> self);
};
