#include "effects/passive/max_hp_perk.hpp"

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/entities/flame_hood.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "engine/core/numeric.hpp"
#include "skills/perks/perk_system.hpp"

MaxHpPerk::MaxHpPerk()
    : PerkSkill({"perk_max_hp_name", "perk_max_hp_lead", "perk_max_hp_effect"}, 10,
                DamageFlags::NeiGong, 27) {}

std::vector<int> MaxHpPerk::LevelValues(int level) const {
    return {level * 20 + 30, level * 10 + 20};
}

int MaxHpPerk::HoodDamage() const {
    const Unit* u = owner.get();
    if (!u || !u->attributes) return 0;
    int damage = (20 * level + 30) * u->attributes->GetInnerPower() / 100;
    if (PerkSystem::IsBattleUnitWithFlags(u, PerkSystem::GetInstance().maxHpMask, 1))
        damage += eng::ToInt(float(u->attributes->GetMaxHp()) * 0.02f);
    return damage;
}

int MaxHpPerk::ShieldAmount() const {
    const Unit* u = owner.get();
    if (!u || !u->attributes) return 0;
    return (10 * level + 20) * u->attributes->GetMaxHp() / 100;
}

void MaxHpPerk::OnTick() {
    Unit* u = owner.get();
    if (!u) return;
    const eng::Vec3 at = u->transform().position() + eng::Vec3{0, kHoodRise, 0};
    auto* fresh =
        SpawnKind<FlameHood>(u->scene(), SkillEntity::kFlameHood, at, "FlameHood", &u->object());
    if (!fresh) return;
    hood = fresh;
    fresh->damage = HoodDamage();
    fresh->Bind(*u, shared_from_this());
    shield = ShieldAmount();
}

void MaxHpPerk::Tick() {
    PassiveSkill::Tick();
    if (shield > 0) {
        elapsed = 0;
        effectActive = true;
    } else if (hood) {
        if (SkillEntity* h = hood.get()) h->scene().Destroy(&h->object());
        hood.reset();
        effectActive = false;
    }
}

int MaxHpPerk::OnHit(Unit* /*attacker*/, int amount, int hitFlags, AttackDistance /*distance*/,
                     Skill* /*skill*/) {
    if (amount <= 0 || !DamageFlags::IsInnerHit(hitFlags)) return amount;
    if (shield <= 0) return amount;
    shield -= amount;
    return shield < 0 ? -shield : 0;
}
