#pragma once
// A thunder field left by the thunder ball: each enemy that comes in is struck once, slowed by
// 40 % of the pace it has then for as long as it stays, and may be weakened by the thunder.
// It lasts two game seconds.
#include "effects/entities/skill_entity.hpp"
#include "effects/entities/slow_ledger.hpp"

class ThunderPower : public SkillEntity {
  public:
    static constexpr float kLife = 2;
    static constexpr float kSlowShare = 0.4f;

    int damage = 0;
    // Level of the thunder status.
    int ruoVal = 0;
    // Game seconds left.
    float life = kLife;
    SlowLedger slows;

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;
};
