#pragma once
// A water spout left by the water ball: every enemy that comes in is slowed like in a thunder
// field while it stays; in the spout's first second it is also struck and, unless it flies,
// thrown upwards. It lasts four game seconds.
#include "effects/entities/skill_entity.hpp"
#include "effects/entities/slow_ledger.hpp"

class Fountain : public SkillEntity {
  public:
    static constexpr float kLife = 4;
    // Entries while more life than this remains are struck and lifted.
    static constexpr float kStrikeUntil = 3;
    static constexpr float kSlowShare = 0.4f;
    static constexpr float kLift = 100;

    int damage = 0;
    float life = kLife;
    SlowLedger slows;

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;
};
