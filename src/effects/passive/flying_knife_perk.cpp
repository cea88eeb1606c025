#include "effects/passive/flying_knife_perk.hpp"

#include "core/damage_flags.hpp"

FlyingKnifePerk::FlyingKnifePerk()
    : PerkSkill({"perk_flying_knife_name", "perk_flying_knife_lead", "perk_flying_knife_effect"}, 5,
                DamageFlags::WaiGong, 3) {}

std::vector<int> FlyingKnifePerk::LevelValues(int level) const {
    return {level * 50 + 120};
}

void FlyingKnifePerk::OnTick() {}
