/*
 * On each tick, OnTick refreshes targets through CollectTargets, then launches a volley in which
 * each blade draws its own enemy from that list. The perk system's repeat option sets the number
 * of blades, while the list size only limits who can be hit.
 */
#include "effects/passive/throw_bjfj_perk.hpp"

#include <cmath>

#include "combat/throws/throw_bjfj.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "effects/passive/perk_throw.hpp"
#include "engine/core/random.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"

namespace {
constexpr int kSlot = 11;
constexpr std::size_t kMaxTargets = 4;
constexpr float kReachX = 40;
constexpr float kReachY = 20;
constexpr float kAbove = 10;
}  // namespace

ThrowBJFJPerk::ThrowBJFJPerk()
    : PerkSkill({"perk_throw_bjfj_name", "perk_throw_bjfj_lead", "perk_throw_bjfj_effect"}, 3,
                DamageFlags::WaiGong, 0) {}

std::vector<int> ThrowBJFJPerk::LevelValues(int level) const {
    return {level * 50 + 100};
}

void ThrowBJFJPerk::CollectTargets() {
    targets.clear();
    Unit* u = owner.get();
    if (!u) return;
    std::vector<eng::Handle<Unit>>* enemies = PlayerRegistry::GetInstance().GetEnemyUnits(*u);
    if (!enemies) return;
    const eng::Vec3 at = u->transform().position();
    for (const eng::Handle<Unit>& e : *enemies) {
        // The cap keeps the first four matches in enemy-list order, not the four nearest.
        if (targets.size() >= kMaxTargets) break;
        if (!GameUtil::IsValidEnemyTarget(*u, e)) continue;
        const eng::Vec3 p = e->transform().position();
        // The reach is strict: an enemy exactly 40 across or 20 up is left out.
        if (std::fabs(p.x - at.x) < kReachX && std::fabs(p.y - at.y) < kReachY)
            targets.push_back(e);
    }
}

void ThrowBJFJPerk::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    CollectTargets();
    if (targets.empty()) return;
    const auto& repeat = PerkSystem::GetInstance().repeatOption;
    // A repeat count of 2 gives three blades; without the option there is one.
    const int n = repeat ? repeat->count + 1 : 1;
    if (n < 1) return;
    // At level 1 the value is 150, so an attack of 40 gives 60 for each blade.
    const int damage = PerkDamage(level * 50 + 100, u->attributes ? u->attributes->GetAttack() : 0);
    const eng::Vec3 at = u->transform().position() + eng::Vec3{0, kAbove, 0};
    for (int i = 0; i < n; ++i) {
        auto* blade = SpawnPerkThrow<ThrowBJFJ>(u->scene(), kSlot, at, "ThrowBJFJ");
        if (!blade) return;
        blade->damage = damage;
        // Draws are independent, so one enemy can take several blades while another gets none.
        const int pick = eng::Random::Range(0, static_cast<int>(targets.size()));
        blade->LaunchAt(u, targets[static_cast<std::size_t>(pick)].get());
    }
}
