#pragma once
// A flame mantle over a unit with the hit-point perk: it lists every unit it touches and burns
// those of other sides every 0.2 real seconds. At its start it makes its owner take less from
// inner hits, for good.
#include "effects/entities/skill_entity.hpp"

class FlameHood : public SkillEntity {
  public:
    static constexpr float kTickInterval = 0.2f;

    // Damage per burn.
    int damage = 0;
    // Share by which the owner's inner-hit factor shrinks.
    float pct = 0;
    // Real seconds to the next burn.
    float tickTimer = kTickInterval;

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;
};
