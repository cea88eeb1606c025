#pragma once
// The weapon's stun: about half of the weapon's own strikes try to daze the target, which
// resists with its stability; a boss body shakes it off in half the time.
#include "effects/passive/passive_skill.hpp"

class SkillLightningChain : public PassiveSkill {
  public:
    // A draw of 0..99 at or above this tries (49 in 100).
    static constexpr int kRollFrom = 51;
    // The stun's draw is 0..124 and must beat the target's stability.
    static constexpr int kStunDraws = 125;
    static constexpr float kStunTime = 4;
    static constexpr float kBossStunTime = 2;

    SkillLightningChain() { interval = 1; }

    int OnAttack(Unit& target, int amount, int hitFlags, AttackDistance distance,
                 Skill* skill) override;
};
