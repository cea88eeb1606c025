#include "effects/passive/move_speed_perk.hpp"

#include <memory>

#include "combat/throws/throw_hxs.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/passive/perk_throw.hpp"
#include "skills/perks/perk_system.hpp"

namespace {
constexpr int kSlot = 9;
constexpr float kStart = 5;
constexpr float kDistance = 40;
constexpr float kSpeed = 15;
constexpr float kSlowPerHit = 0.3f;
constexpr int kBonus = 30;
}  // namespace

MoveSpeedPerk::MoveSpeedPerk()
    : PerkSkill({"perk_move_speed_name", "perk_move_speed_lead", "perk_move_speed_effect"}, 8,
                DamageFlags::NeiGong, 8) {}

std::vector<int> MoveSpeedPerk::LevelValues(int level) const {
    return {level * 20 + 50, level + 4};
}

void MoveSpeedPerk::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    const int mask = PerkSystem::GetInstance().moveSpeedMask;
    const bool boosted = PerkSystem::IsBattleUnitWithFlags(u, mask, PerkSystem::kBit1);
    const int damage =
        PerkDamage(level * 20 + 50, u->attributes ? u->attributes->GetInnerPower() : 0);
    const eng::Vec3 base = u->transform().position() + eng::Vec3{0, u->GetHeight() * 0.25f, 0};
    // A wheel may end after the perk is gone (the battle torn down): the callbacks check.
    std::weak_ptr<Skill> self = weak_from_this();
    for (float side : {-1.0f, 1.0f}) {
        auto* wheel = SpawnPerkThrow<ThrowHXS>(u->scene(), kSlot,
                                               base + eng::Vec3{side * kStart, 0, 0}, "ThrowHXS");
        if (!wheel) continue;
        if (side > 0) wheel->SetFaceLeft(false);
        wheel->damage = damage;
        wheel->jiansu = boosted ? kSlowPerHit : 0;
        wheel->zlPower = static_cast<float>(level + 4) / 100.0f;
        wheel->LaunchStraight(u, kDistance, side * kSpeed);
        wheel->callback = [self, side] {
            auto perk = std::static_pointer_cast<MoveSpeedPerk>(self.lock());
            if (!perk) return;
            if (side < 0)
                perk->OnLeftWheelEnd();
            else
                perk->OnRightWheelEnd();
        };
        ++liveWheels;
    }
    if (!bonusAdded && u->attributes &&
        PerkSystem::IsBattleUnitWithFlags(u, PerkSystem::GetInstance().moveSpeedMask,
                                          PerkSystem::kBit1)) {
        bonusAdded = true;
        u->attributes->AddMoveSpeedBonus(kBonus);
    }
}

void MoveSpeedPerk::OnLeftWheelEnd() { OnWheelEnd(); }
void MoveSpeedPerk::OnRightWheelEnd() { OnWheelEnd(); }

void MoveSpeedPerk::OnWheelEnd() {
    --liveWheels;
    if (liveWheels > 0) return;
    liveWheels = 0;
    Unit* u = owner.get();
    if (bonusAdded && PerkSystem::IsBattleUnitWithFlags(
                          u, PerkSystem::GetInstance().moveSpeedMask, PerkSystem::kBit1)) {
        bonusAdded = false;
        if (u->attributes) u->attributes->AddMoveSpeedBonus(-kBonus);
    }
}
