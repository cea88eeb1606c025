#pragma once
// A trait that changes nothing. The unit's damage step looks for it: its holder never rolls to
// dodge.
#include "core/attack_distance.hpp"
#include "effects/passive/passive_skill.hpp"

class NoEffectTrait : public PassiveSkill {
  public:
    NoEffectTrait() { interval = 1; }

    // Asked when the holder is hit; never lets the hit be dodged.
    bool OnDamageCheck(Unit* attacker, int amount, int hitFlags, AttackDistance distance,
                       Skill* skill, bool evadedSoFar);
    void OnUnitEvent(Unit* attacker, bool flag);
};
