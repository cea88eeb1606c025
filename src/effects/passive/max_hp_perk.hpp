#pragma once
// A flame hood around the owner that burns the enemies close by and holds back inner-power
// hits with a shield of hit points; while the shield lasts, its countdown stands still.
#include <vector>

#include "effects/passive/perk_skill.hpp"
#include "engine/core/lifetime.hpp"

class SkillEntity;

class MaxHpPerk : public PerkSkill {
  public:
    // The hood sits this far above the owner's feet.
    static constexpr float kHoodRise = 2;

    // Inner-power damage the hood can still absorb.
    int shield = 0;
    // The current hood.
    eng::Handle<SkillEntity> hood;

    MaxHpPerk();

    std::vector<int> LevelValues(int level) const override;
    // Puts up a new hood with a full shield.
    void OnTick() override;
    // The countdown, held at its start while the shield lasts; the hood goes the frame after
    // the shield is used up.
    void Tick() override;
    // Inner-power hits spend the shield first; what is beyond it reaches the owner.
    int OnHit(Unit* attacker, int amount, int hitFlags, AttackDistance distance,
              Skill* skill) override;

    // (20 × level + 30) % of the inner power, + 2 % of the maximum hit points with the first
    // upgrade.
    int HoodDamage() const;
    // (10 × level + 20) % of the maximum hit points.
    int ShieldAmount() const;
};
