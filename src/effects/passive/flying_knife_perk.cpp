#include "effects/passive/flying_knife_perk.hpp"

#include "combat/throws/throw_fd.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/passive/perk_throw.hpp"

namespace {
constexpr int kSlot = 5;
constexpr float kStart = 5;
constexpr float kStartRise = 1.5f;
constexpr float kAimRise = 0.3f;
}  // namespace

FlyingKnifePerk::FlyingKnifePerk()
    : PerkSkill({"perk_flying_knife_name", "perk_flying_knife_lead", "perk_flying_knife_effect"}, 5,
                DamageFlags::WaiGong, 3) {}

std::vector<int> FlyingKnifePerk::LevelValues(int level) const {
    return {level * 50 + 120};
}

void FlyingKnifePerk::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    const int damage = PerkDamage(level * 50 + 120, u->attributes ? u->attributes->GetAttack() : 0);
    const eng::Vec3 c = u->transform().position() + eng::Vec3{0, u->GetHeight() * 0.25f, 0};
    const float d = knifeDistance;
    // Three to the left, then three to the right, the same whichever way the owner faces.
    for (float side : {-1.0f, 1.0f}) {
        for (float rise : {1.0f, 0.0f, -1.0f}) {
            const eng::Vec3 start{c.x + side * kStart, c.y + rise * kStartRise, c.z};
            const eng::Vec3 aim{c.x + side * d, c.y + rise * kAimRise * d, c.z};
            auto* knife = SpawnPerkThrow<ThrowFD>(u->scene(), kSlot, start, "ThrowFD");
            if (!knife) return;
            knife->damage = damage;
            knife->LaunchToward(u, aim);
        }
    }
}
