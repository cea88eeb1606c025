/*
 * On each tick, OnTick works out one damage value and launches two swords carrying it, left then
 * right. AdvanceTimer shares the elapsed field with the base timer, which is how outside progress
 * shortens the wait.
 */
#include "effects/passive/speed_perk.hpp"

#include "combat/throws/throw.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/passive/perk_throw.hpp"
#include "skills/perks/perk_system.hpp"

namespace {
constexpr int kSlot = 10;
constexpr float kStart = 5;
constexpr float kDistance = 40;
constexpr float kSpeed = 15;
}  // namespace

SpeedPerk::SpeedPerk()
    : PerkSkill({"perk_speed_name", "perk_speed_lead", "perk_speed_effect"}, 3,
                DamageFlags::WaiGong, 1) {}

std::vector<int> SpeedPerk::LevelValues(int level) const {
    return {level * 15 + 100};
}

void SpeedPerk::AdvanceTimer(float fraction) {
    // This only moves the timer; OnTick still waits for the next Tick. With the interval of 3, a
    // fraction of 0.2 adds 0.6.
    elapsed += interval * fraction;
}

void SpeedPerk::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    // At level 2 the value is 130, so an attack of 50 gives 65. An owner without attributes still
    // launches, with 0 damage.
    int damage = PerkDamage(level * 15 + 100, u->attributes ? u->attributes->GetAttack() : 0);
    if (u->attributes && PerkSystem::IsBattleUnitWithFlags(u, PerkSystem::GetInstance().speedMask,
                                                           PerkSystem::kBit2))
        damage += 2 * u->attributes->GetAttackSpeed();
    const eng::Vec3 base = u->transform().position() + eng::Vec3{0, u->GetHeight() * 0.25f, 0};
    // The signed speed sends one sword each way, whatever the owner's facing.
    for (float side : {-1.0f, 1.0f}) {
        auto* sword = SpawnPerkThrow<Throw>(u->scene(), kSlot, base + eng::Vec3{side * kStart, 0, 0},
                                            "Throw");
        if (!sword) return;
        if (side > 0) sword->SetFaceLeft(false);
        sword->damage = damage;
        sword->LaunchStraight(u, kDistance, side * kSpeed);
    }
}
