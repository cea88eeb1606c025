#include "effects/passive/inner_power_perk.hpp"

#include "core/damage_flags.hpp"

InnerPowerPerk::InnerPowerPerk()
    : PerkSkill({"perk_inner_power_name", "perk_inner_power_lead", "perk_inner_power_effect"}, 8,
                DamageFlags::NeiGong, 2) {}

std::vector<int> InnerPowerPerk::LevelValues(int level) const {
    return {level * 15 + 100};
}

void InnerPowerPerk::OnTick() {}
