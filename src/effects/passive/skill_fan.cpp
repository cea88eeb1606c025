/*
 * On a lucky strike of its own, the fan deals a second blow through DealDamage, then makes a
 * separate draw to throw the target and show the gust. The original amount is returned unchanged.
 */
#include "effects/passive/skill_fan.hpp"

#include "combat/states/fsm.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"

int SkillFan::OnAttack(Unit& target, int amount, int /*hitFlags*/, AttackDistance /*distance*/,
                       Skill* skill) {
    if (amount <= 0 || skill != this || eng::Random::Range(0, 100) < kRollFrom) return amount;
    Unit* self = owner.get();
    if (!self || !self->attributes || !target.attributes || target.attributes->IsBuilding())
        return amount;
    // Dealing damage or changing state may remove either unit, so both are held by handle and
    // fetched again after those calls.
    eng::Handle<Unit> victim(&target);
    eng::Handle<Unit> keep(self);
    // The follow-up runs the whole damage road itself, credited to nothing.
    const int blow =
        eng::ToInt(static_cast<float>(self->attributes->GetInnerPower()) * kInnerShare);
    // The null skill fails the skill test above, so this blow cannot set off another gust here.
    target.DealDamage(self, blow, DamageFlags::NeiGong, AttackDistance::Continue, nullptr, self);
    const int d = eng::Random::Range(0, 100);
    Unit* v = victim.get();
    // A stability of 60 is beaten by 61 to 99.
    if (!v || !v->attributes || d <= v->attributes->stability) return amount;
    if (FSM* f = v->GetFSM()) f->EnterFlyByHitState(keep.get(), kThrowX, kThrowY);
    if ((v = victim.get()))
        v->SpawnEffect(TemplateLibrary::Get().GetEffect(kGustEffect), kGustTime, {0, 0, 0}, true,
                       true, 1);
    return amount;
}
