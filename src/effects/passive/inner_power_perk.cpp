#include "effects/passive/inner_power_perk.hpp"

#include "combat/throws/throw_hsy.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/passive/perk_throw.hpp"
#include "skills/perks/perk_system.hpp"

namespace {
constexpr int kSlot = 7;
constexpr float kStart = 5;
constexpr float kDistance = 40;
constexpr float kSpeed = 30;
constexpr float kCutFactor = 0.2f;
}  // namespace

InnerPowerPerk::InnerPowerPerk()
    : PerkSkill({"perk_inner_power_name", "perk_inner_power_lead", "perk_inner_power_effect"}, 8,
                DamageFlags::NeiGong, 2) {}

std::vector<int> InnerPowerPerk::LevelValues(int level) const {
    return {level * 15 + 100};
}

void InnerPowerPerk::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    const eng::Vec3 at = u->transform().position() +
                         eng::Vec3{kStart * u->faceX, u->GetHeight() * 0.25f, 0};
    auto* guard = SpawnPerkThrow<ThrowHSY>(u->scene(), kSlot, at, "ThrowHSY");
    if (!guard) return;
    guard->damage =
        PerkDamage(level * 15 + 100, u->attributes ? u->attributes->GetInnerPower() : 0);
    guard->LaunchStraight(u, kDistance, kSpeed);
    if (PerkSystem::IsBattleUnitWithFlags(u, PerkSystem::GetInstance().innerPowerMask,
                                          PerkSystem::kBit1)) {
        // The guard remembers the cut and gives it back once, however it ends.
        u->mianShang *= kCutFactor;
        guard->mianShangCut = true;
    }
}
