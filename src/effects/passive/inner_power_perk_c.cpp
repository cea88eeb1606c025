#include "effects/passive/inner_power_perk_c.hpp"

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/entities/lighting_storm.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "skills/perks/perk_system.hpp"

namespace {
constexpr float kAhead = 10;
constexpr float kRise = 1.5f, kBigRise = 2.5f;
}  // namespace

InnerPowerPerkC::InnerPowerPerkC()
    : PerkSkill({"perk_inner_power_c_name", "perk_inner_power_c_lead", "perk_inner_power_c_effect"},
                4, DamageFlags::NeiGong, 5) {}

std::vector<int> InnerPowerPerkC::LevelValues(int level) const {
    return {level * 80 + 100};
}

int InnerPowerPerkC::StormDamage() const {
    const Unit* u = owner.get();
    if (!u || !u->attributes) return 0;
    return (80 * level + 100) * u->attributes->GetInnerPower() / 100;
}

void InnerPowerPerkC::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    const PerkSystem& perks = PerkSystem::GetInstance();
    const bool big = PerkSystem::IsBattleUnitWithFlags(u, perks.innerPowerCMask, 1);
    const bool behind = PerkSystem::IsBattleUnitWithFlags(u, perks.innerPowerCMask, 2);
    const float rise = (big ? kBigRise : kRise) * u->GetHeight();
    const float f = float(u->faceX);
    const eng::Vec3 at = u->transform().position();
    const int damage = StormDamage();
    auto self = shared_from_this();
    for (float side : {1.0f, -1.0f}) {
        if (side < 0 && !behind) break;
        auto* storm =
            SpawnKind<LightingStorm>(u->scene(), SkillEntity::kLightingStorm,
                                     at + eng::Vec3{kAhead * f * side, rise, 0}, "LightingStorm");
        if (!storm) return;
        eng::Object* o = &storm->object();
        storm->damage = damage;
        storm->Bind(*u, self);
        if (big) {
            const eng::Vec3 s = o->transform().localScale();
            o->transform().SetLocalScale({s.x * 2, s.y * 2, s.z * 2});
        }
    }
}
