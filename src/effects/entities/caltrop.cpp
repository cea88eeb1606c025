/*
 * Strikes valid enemies as they enter and destroys itself when its uses run out. Prepare raises
 * the uses for an upgraded owner, and must run before the first use is spent, so both Start and a
 * valid entry call it.
 */
#include "effects/entities/caltrop.hpp"

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "skills/perks/perk_system.hpp"

JIANGHU_COMPONENT(Caltrop);

void Caltrop::Start() {
    Prepare();
}

void Caltrop::Prepare() {
    // Without this guard a Start that follows an entry would refill uses already spent.
    if (prepared_) return;
    prepared_ = true;
    if (PerkSystem::IsBattleUnitWithFlags(owner.get(), PerkSystem::GetInstance().attackPerkMask, 1))
        usesLeft = kUpgradedUses;
}

void Caltrop::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || object().IsDestroying() || !IsValidEnemy(*unit)) return;
    Prepare();
    if (usesLeft <= 0) return;
    DealDamage(*unit, damage, DamageFlags::WaiGong, AttackDistance::Continue);
    if (--usesLeft <= 0) scene().Destroy(&object());
}

void Caltrop::OnEntityExit(BaseEntity* /*other*/) {}

void Caltrop::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("damage", damage);
    f.Field("usesLeft", usesLeft);
}
