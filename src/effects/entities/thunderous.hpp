#pragma once
// A thunder cloud in front of the traction skill's caster: it grows without limit and strikes
// every enemy inside it every 0.3 s until its skill finishes it.
#include "effects/entities/skill_entity.hpp"

class Thunderous : public SkillEntity {
  public:
    static constexpr float kTickInterval = 0.3f;
    static constexpr float kGrowthPerSecond = 12.0f;

    // Damage per tick, truncated when dealt.
    float damage = 0;
    float tickTimer = 0;
    bool finished = false;

    // The skill's work has ended: the cloud goes.
    void Finish();

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Update() override;
    void Read(eng::FieldReader& f) override;
};
