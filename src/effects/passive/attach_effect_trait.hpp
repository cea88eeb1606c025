#pragma once
// The iron skin: external-power hits leave the owner untouched, and physical thrown objects of
// other sides are knocked back off it with a spark. Inner-power hits pass as they are.
#include "effects/passive/passive_skill.hpp"

class AttachEffectTrait : public PassiveSkill {
  public:
    // The spark in the library's effects.
    static constexpr int kDeflectEffect = 13;

    AttachEffectTrait() { interval = 1; }

    int OnHit(Unit* attacker, int amount, int hitFlags, AttackDistance distance,
              Skill* skill) override;
    int OnThrowHit(Throw& thrown) override;
};
