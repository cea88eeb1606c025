#include "effects/passive/throw_bjfj_perk.hpp"

#include "core/damage_flags.hpp"

ThrowBJFJPerk::ThrowBJFJPerk()
    : PerkSkill({"perk_throw_bjfj_name", "perk_throw_bjfj_lead", "perk_throw_bjfj_effect"}, 3,
                DamageFlags::WaiGong, 0) {}

std::vector<int> ThrowBJFJPerk::LevelValues(int level) const {
    return {level * 50 + 100};
}

void ThrowBJFJPerk::OnTick() {}
