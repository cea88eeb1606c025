#include "effects/passive/inner_power_perk_b.hpp"

#include "core/damage_flags.hpp"

InnerPowerPerkB::InnerPowerPerkB()
    : PerkSkill({"perk_inner_power_b_name", "perk_inner_power_b_lead", "perk_inner_power_b_effect"},
                4, DamageFlags::NeiGong, 9) {}

std::vector<int> InnerPowerPerkB::LevelValues(int level) const {
    return {level * 50 + 100};
}

void InnerPowerPerkB::OnTick() {}
