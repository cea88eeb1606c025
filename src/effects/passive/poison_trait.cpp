/*
 * Rolls on the owner's blows and, on success, applies poison of 4 per level, so 12 at level 3.
 */
#include "effects/passive/poison_trait.hpp"

#include "core/unit.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/core/random.hpp"

int PoisonTrait::OnAttack(Unit& target, int amount, int /*hitFlags*/, AttackDistance /*distance*/,
                          Skill* /*skill*/) {
    if (eng::Random::Range(0, 100) >= kRollFrom && target.bufferHandle)
        target.bufferHandle->ApplyPoisonEffect(4 * level, false);
    return amount;
}
