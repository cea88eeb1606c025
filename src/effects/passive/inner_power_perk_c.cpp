#include "effects/passive/inner_power_perk_c.hpp"

#include "core/damage_flags.hpp"

InnerPowerPerkC::InnerPowerPerkC()
    : PerkSkill({"perk_inner_power_c_name", "perk_inner_power_c_lead", "perk_inner_power_c_effect"},
                4, DamageFlags::NeiGong, 5) {}

std::vector<int> InnerPowerPerkC::LevelValues(int level) const {
    return {level * 80 + 100};
}

void InnerPowerPerkC::OnTick() {}
