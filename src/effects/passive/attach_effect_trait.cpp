#include "effects/passive/attach_effect_trait.hpp"

#include "combat/throws/throw.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"

int AttachEffectTrait::OnHit(Unit* /*attacker*/, int amount, int hitFlags,
                             AttackDistance /*distance*/, Skill* /*skill*/) {
    if (amount > 0 && DamageFlags::HasAllFlags(hitFlags, DamageFlags::WaiGong)) return 0;
    return amount;
}

int AttachEffectTrait::OnThrowHit(Throw& thrown) {
    Unit* self = owner.get();
    if (!self || thrown.damageType != DamageType::WuLi) return 0;
    if (Unit* thrower = thrown.owner.get(); thrower && thrower->GetPlayer() == self->GetPlayer())
        return 0;
    // Already on its way back: taken over, but not knocked twice.
    if (thrown.isBack) return 1;
    self->SpawnEffect(TemplateLibrary::Get().GetEffect(kDeflectEffect), 1, {0, -2, 0}, true, true,
                      0);
    thrown.Back();
    return 1;
}
