#pragma once
// A lightning storm called down by the inner-power perk: each enemy that comes in is struck
// once and loses 70 % of its base pace while it stays. It lasts two real seconds and takes
// nobody new in its last 0.3.
#include "effects/entities/skill_entity.hpp"
#include "effects/entities/slow_ledger.hpp"

class LightingStorm : public SkillEntity {
  public:
    static constexpr float kLife = 2;
    static constexpr float kClosedBefore = 0.3f;
    static constexpr float kSlowShare = 0.7f;

    int damage = 0;
    // Real seconds left.
    float life = kLife;
    // The cut taken at each entry, given back as it was.
    SlowLedger slows;

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;
};
