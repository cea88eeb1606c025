#pragma once
// A poison circle on the ground: every enemy that steps in is poisoned and slowed (by the
// strongest circle it stands in, once), and everyone inside burns once a second for eight
// seconds. After the sixth burn the circle stops holding anyone, so the slows end there.
#include <string>

#include "effects/entities/skill_entity.hpp"

namespace eng {
class CircleCollider;
}

class PoisonousCircle : public SkillEntity {
  public:
    // The name of the record, shared by all circles, that carries a unit's pace cut.
    static constexpr const char* kSlowKey = "PoisonousCircleSlow";
    static constexpr int kOpenTicks = 6;
    static constexpr int kLastTick = 8;

    int damage = 0;
    // Pace cut of a unit inside.
    int spd = 0;
    // Poison level given at each entry.
    int duVal = 0;
    std::string slowKey = kSlowKey;
    // The range trigger; switched off after the sixth burn.
    eng::Handle<eng::CircleCollider> circleCollider;
    float tickTimer = 1;
    int tickCount = 0;

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;
};
