#include "effects/passive/no_effect_trait.hpp"

bool NoEffectTrait::OnDamageCheck(Unit* /*attacker*/, int /*amount*/, int /*hitFlags*/,
                                  AttackDistance /*distance*/, Skill* /*skill*/,
                                  bool /*evadedSoFar*/) {
    return false;
}

void NoEffectTrait::OnUnitEvent(Unit* /*attacker*/, bool /*flag*/) {}
