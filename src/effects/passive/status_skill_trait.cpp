#include "effects/passive/status_skill_trait.hpp"

#include "core/attack_distance.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/core/random.hpp"

int StatusSkillTrait::OnAttack(Unit& target, int amount, int /*hitFlags*/,
                               AttackDistance /*distance*/, Skill* /*skill*/) {
    if (eng::Random::Range(0, 100) < kRollFrom) return amount;
    if (target.bufferHandle) target.bufferHandle->ApplySlot0Effect(4 * level, false);
    // The extra blow is a plain hit-point change: it passes no dodge, defence or status.
    Unit* self = owner.get();
    const int blow = self ? self->GetAttack() : 0;
    target.ChangeHp(-blow, self, nullptr, true, DamageFlags::WaiGong, AttackDistance::None);
    return amount;
}
