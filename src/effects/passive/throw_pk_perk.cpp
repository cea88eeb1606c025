#include "effects/passive/throw_pk_perk.hpp"

#include "core/damage_flags.hpp"

ThrowPKPerk::ThrowPKPerk()
    : PerkSkill({"perk_throw_pk_name", "perk_throw_pk_lead", "perk_throw_pk_effect"}, 6,
                DamageFlags::NeiGong, 6) {}

std::vector<int> ThrowPKPerk::LevelValues(int level) const {
    return {level * 15 + 100};
}

void ThrowPKPerk::OnTick() {}
