#include "effects/passive/attack_perk.hpp"

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/entities/caltrop.hpp"
#include "effects/entities/spawn_kind.hpp"

AttackPerk::AttackPerk()
    : PerkSkill({"perk_attack_name", "perk_attack_lead", "perk_attack_effect"}, 3,
                DamageFlags::WaiGong, 7) {}

std::vector<int> AttackPerk::LevelValues(int level) const {
    return {level * 50 + 150};
}

void AttackPerk::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    const eng::Vec3 at = u->transform().position() + eng::Vec3{0, u->GetHeight() * 0.25f, 0};
    auto* caltrop = SpawnKind<Caltrop>(u->scene(), SkillEntity::kCaltrop, at, "Caltrop");
    if (!caltrop) return;
    const int attack = u->attributes ? u->attributes->GetAttack() : 0;
    caltrop->damage = (level * 50 + 150) * attack / 100;
    caltrop->Bind(*u, shared_from_this());
    caltrop->areaDestroy = true;
}
