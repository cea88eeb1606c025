/*
 * OnDamageTaken banks inner-power damage and converts it into permanent base stats and size, while
 * OnThrowHit handles thrown magic separately and leaves those counters alone.
 */
#include "effects/passive/stat_growth_trait.hpp"

#include <cmath>

#include "combat/throws/throw.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"

int StatGrowthTrait::OnDamageTaken(Unit& /*attacker*/, int amount, int hitFlags,
                                   AttackDistance /*distance*/, Skill* /*skill*/) {
    if (amount <= 0 || !DamageFlags::IsInnerHit(hitFlags)) return amount;
    pending += amount;
    total += amount;
    // Growth needs strictly more than 30 pending, and the hit that brings the total to 1200 no
    // longer grows anything.
    if (pending <= kStep || total >= kTotalCap) return amount;
    Unit* self = owner.get();
    if (!self || !self->attributes) return amount;
    // With 65 pending, n is 2: 16 external defence, 20 inner defence, 14 inner power, and 5 stays
    // pending.
    const int n = pending / kStep;
    self->attributes->AddExternalDefenceBase(8 * n);
    self->attributes->AddInnerDefenceBase(10 * n);
    self->attributes->AddInnerPowerBase(7 * n);
    pending %= kStep;
    self->GrowBy(0.7f * static_cast<float>(n));
    return amount;
}

int StatGrowthTrait::OnThrowHit(Throw& thrown) {
    Unit* self = owner.get();
    if (!self || thrown.damageType != DamageType::FaShu) return 0;
    // A throw whose thrower no longer exists skips this test and is swallowed.
    if (Unit* thrower = thrown.owner.get(); thrower && thrower->GetPlayer() == self->GetPlayer())
        return 0;
    const eng::Vec3 a = self->transform().position();
    const eng::Vec3 b = thrown.transform().position();
    eng::Vec3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // At nearly the same position there is no direction, so a zero vector avoids dividing by zero.
    d = length < 0.00001f ? eng::Vec3{} : eng::Vec3{d.x / length, d.y / length, d.z / length};
    self->SpawnEffect(TemplateLibrary::Get().GetEffect(kAbsorbEffect), 0.7f,
                      {4 * d.x, 4 * d.y - 2, 4 * d.z}, true, true, 0);
    thrown.Dispel();
    return 1;
}
