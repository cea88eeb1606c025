#include "effects/passive/speed_perk.hpp"

#include "core/damage_flags.hpp"

SpeedPerk::SpeedPerk()
    : PerkSkill({"perk_speed_name", "perk_speed_lead", "perk_speed_effect"}, 3,
                DamageFlags::WaiGong, 1) {}

std::vector<int> SpeedPerk::LevelValues(int level) const {
    return {level * 15 + 100};
}

void SpeedPerk::AdvanceTimer(float fraction) {
    elapsed += interval * fraction;
}

void SpeedPerk::OnTick() {}
