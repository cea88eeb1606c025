#include "effects/passive/move_speed_perk.hpp"

#include "core/damage_flags.hpp"

MoveSpeedPerk::MoveSpeedPerk()
    : PerkSkill({"perk_move_speed_name", "perk_move_speed_lead", "perk_move_speed_effect"}, 8,
                DamageFlags::NeiGong, 8) {}

std::vector<int> MoveSpeedPerk::LevelValues(int level) const {
    return {level * 20 + 50, level + 4};
}

void MoveSpeedPerk::OnTick() {}
