#include "effects/passive/inner_power_perk_b.hpp"

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/entities/bomb.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "skills/perks/perk_system.hpp"

namespace {
constexpr int kTimedFuse = 4;
constexpr int kProximityFuse = 99999;
}  // namespace

InnerPowerPerkB::InnerPowerPerkB()
    : PerkSkill({"perk_inner_power_b_name", "perk_inner_power_b_lead", "perk_inner_power_b_effect"},
                4, DamageFlags::NeiGong, 9) {}

std::vector<int> InnerPowerPerkB::LevelValues(int level) const {
    return {level * 50 + 100};
}

void InnerPowerPerkB::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    const eng::Vec3 at = u->transform().position() + eng::Vec3{0, u->GetHeight() * 0.25f, 0};
    auto* bomb = SpawnKind<Bomb>(u->scene(), SkillEntity::kBomb, at, "Bomb");
    if (!bomb) return;
    const int power = u->attributes ? u->attributes->GetInnerPower() : 0;
    bomb->damage = (level * 50 + 100) * power / 100;
    bomb->Bind(*u, shared_from_this());
    bomb->areaDestroy = true;
    // Both upgrades take hold before the bomb's own start reads its fuse.
    const PerkSystem& perks = PerkSystem::GetInstance();
    if (PerkSystem::IsBattleUnitWithFlags(u, perks.innerPowerBMask, 1)) {
        const eng::Vec3 s = bomb->transform().localScale();
        bomb->transform().SetLocalScale({s.x * 2, s.y * 2, s.z * 2});
    }
    bomb->timeCount = PerkSystem::IsBattleUnitWithFlags(u, perks.innerPowerBMask, 2)
                          ? kProximityFuse
                          : kTimedFuse;
}
