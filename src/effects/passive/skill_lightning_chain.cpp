/*
 * Two draws decide the stun: the first whether this weapon's strike tries at all, the second
 * whether it beats the target's stability.
 */
#include "effects/passive/skill_lightning_chain.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "engine/core/random.hpp"

int SkillLightningChain::OnAttack(Unit& target, int amount, int /*hitFlags*/,
                                  AttackDistance /*distance*/, Skill* skill) {
    if (skill != this || eng::Random::Range(0, 100) < kRollFrom) return amount;
    const int c = eng::Random::Range(0, kStunDraws);
    // A stability of 50 loses to draws of 51 to 124; at 124 or more the target cannot be stunned.
    if (!target.attributes || c <= target.attributes->stability) return amount;
    const bool boss = target.attributes->bodyKind == UnitCategory::Boss;
    if (FSM* f = target.GetFSM()) f->EnterDizzyState(boss ? kBossStunTime : kStunTime);
    return amount;
}
