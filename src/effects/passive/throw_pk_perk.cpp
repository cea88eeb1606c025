/*
 * Fires one palm blast ahead of the owner on a tick, and a second one behind when the owner's
 * upgrade flags ask for it. Damage is worked out once from the level and the owner's inner power,
 * so both blasts carry the same figure. Without an owner nothing happens.
 */
#include "effects/passive/throw_pk_perk.hpp"

#include "combat/throws/throw_pk.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/passive/perk_throw.hpp"
#include "skills/perks/perk_system.hpp"

namespace {
constexpr int kSlot = 6;
constexpr float kStart = 5;
constexpr float kDistance = 40;
constexpr float kSpeed = 30;
constexpr float kBig = 2;
}  // namespace

ThrowPKPerk::ThrowPKPerk()
    : PerkSkill({"perk_throw_pk_name", "perk_throw_pk_lead", "perk_throw_pk_effect"}, 6,
                DamageFlags::NeiGong, 6) {}

std::vector<int> ThrowPKPerk::LevelValues(int level) const {
    // The same formula as in OnTick, so change both together; level 2 gives 130.
    return {level * 15 + 100};
}

void ThrowPKPerk::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    const int mask = PerkSystem::GetInstance().throwPKMask;
    const bool big = PerkSystem::IsBattleUnitWithFlags(u, mask, PerkSystem::kBit1);
    const bool behind = PerkSystem::IsBattleUnitWithFlags(u, mask, PerkSystem::kBit2);
    const int damage =
        PerkDamage(level * 15 + 100, u->attributes ? u->attributes->GetInnerPower() : 0);
    const float face = u->faceX;
    const eng::Vec3 base = u->transform().position() + eng::Vec3{0, u->GetHeight() * 0.25f, 0};
    // The launch turns the speed the owner's way: +30 goes ahead, -30 behind.
    for (float way : {1.0f, -1.0f}) {
        // The forward blast comes first in the list, so without kBit2 the loop ends after one.
        if (way < 0 && !behind) return;
        // With the owner facing -1, the forward blast starts at an x offset of -5.
        auto* blast = SpawnPerkThrow<ThrowPK>(
            u->scene(), kSlot, base + eng::Vec3{way * kStart * face, 0, 0}, "ThrowPK");
        if (!blast) return;
        blast->damage = damage;
        if (big) blast->transform().SetLocalScale(blast->transform().localScale() * kBig);
        blast->LaunchAndHitListed(u, kDistance, way * kSpeed, way * face < 0);
    }
}
