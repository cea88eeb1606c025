#include "effects/passive/throw_fhl_perk.hpp"

#include "core/damage_flags.hpp"

ThrowFHLPerk::ThrowFHLPerk()
    : PerkSkill({"perk_throw_fhl_name", "perk_throw_fhl_lead", "perk_throw_fhl_effect"}, 4,
                DamageFlags::WaiGong, 4) {}

std::vector<int> ThrowFHLPerk::LevelValues(int level) const {
    return {level * 40 + 100};
}

void ThrowFHLPerk::OnTick() {}
