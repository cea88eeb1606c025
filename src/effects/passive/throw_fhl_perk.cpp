/*
 * On each tick, OnTick computes one damage value and sends two wheels on mirrored arcs from half
 * the owner's height, left first.
 */
#include "effects/passive/throw_fhl_perk.hpp"

#include "combat/throws/throw_fhl.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/passive/perk_throw.hpp"

namespace {
constexpr int kSlot = 8;
constexpr float kStart = 5;
constexpr float kLandSide = 15;
constexpr float kLandBelow = 50;
}  // namespace

ThrowFHLPerk::ThrowFHLPerk()
    : PerkSkill({"perk_throw_fhl_name", "perk_throw_fhl_lead", "perk_throw_fhl_effect"}, 4,
                DamageFlags::WaiGong, 4) {}

std::vector<int> ThrowFHLPerk::LevelValues(int level) const {
    return {level * 40 + 100};
}

void ThrowFHLPerk::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    // At level 3 the value is 220, so an attack of 50 gives 110.
    const int damage = PerkDamage(level * 40 + 100, u->attributes ? u->attributes->GetAttack() : 0);
    const eng::Vec3 at = u->transform().position();
    const eng::Vec3 base = at + eng::Vec3{0, u->GetHeight() * 0.5f, 0};
    // One wheel each side, landing far below so that the arcs come down on the ground.
    for (float side : {-1.0f, 1.0f}) {
        auto* wheel = SpawnPerkThrow<ThrowFHL>(u->scene(), kSlot,
                                               base + eng::Vec3{side * kStart, 0, 0}, "ThrowFHL");
        // If the left wheel cannot be made, the right one is not tried.
        if (!wheel) return;
        if (side > 0) wheel->SetFaceLeft(false);
        wheel->damage = damage;
        // The end point is measured from the owner's position, not the raised start: each wheel
        // travels 10 across, from 5 to 15.
        wheel->LaunchArc(u, at + eng::Vec3{side * kLandSide, -kLandBelow, 0});
    }
}
