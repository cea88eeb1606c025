#include "effects/passive/max_hp_perk.hpp"

#include "core/damage_flags.hpp"

MaxHpPerk::MaxHpPerk()
    : PerkSkill({"perk_max_hp_name", "perk_max_hp_lead", "perk_max_hp_effect"}, 10,
                DamageFlags::NeiGong, 27) {}

std::vector<int> MaxHpPerk::LevelValues(int level) const {
    return {level * 20 + 30, level * 10 + 20};
}

void MaxHpPerk::OnTick() {}
