#pragma once
// Puts five units of one kind on random points of its own (its children) when the battle
// starts, and frees the points of those that fall. It never sends more, and leaves the units
// to their own devices.
#include <vector>

#include "combat/ai/cover_point_manager.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class PointSpawner : public eng::Component {
  public:
    // The template position of the unit in the scene's library, and how many come.
    static constexpr int kUnitIndex = 16;
    static constexpr int kSpawnCount = 5;

    std::vector<eng::Handle<eng::Object>> freePoints;
    std::vector<CoverSlot> assignments;
    // From a point to where its unit stands; set on the template.
    eng::Vec3 spawnOffset{};
    float releaseTimer = 0;
    bool started = false;

    // Five units on random free points (fewer when the points run out).
    void SpawnAll();

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;
};
