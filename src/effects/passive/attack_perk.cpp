#include "effects/passive/attack_perk.hpp"

#include "core/damage_flags.hpp"

AttackPerk::AttackPerk()
    : PerkSkill({"perk_attack_name", "perk_attack_lead", "perk_attack_effect"}, 3,
                DamageFlags::WaiGong, 7) {}

std::vector<int> AttackPerk::LevelValues(int level) const {
    return {level * 50 + 150};
}

void AttackPerk::OnTick() {}
