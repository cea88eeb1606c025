/*
 * For blows credited to this skill, shoves a non-building target away from the owner and returns a
 * raised amount.
 */
#include "effects/passive/skill_dun_chong.hpp"

#include "core/unit.hpp"
#include "engine/core/numeric.hpp"
#include "engine/physics/rigidbody.hpp"

int SkillDunChong::OnAttack(Unit& target, int amount, int /*hitFlags*/, AttackDistance /*distance*/,
                            Skill* skill) {
    Unit* self = owner.get();
    if (skill != this || !self || !target.attributes) return amount;
    if (!target.attributes->IsBuilding())
        if (eng::Rigidbody* body = target.rb.get()) {
            // Equal x positions count as not from the right, so the push then goes towards
            // positive x.
            const bool fromRight = self->transform().position().x > target.transform().position().x;
            body->AddImpulse({fromRight ? -kPushX : kPushX, kPushY});
        }
    // An amount of 100 against a defence of 30 becomes 115.
    return amount +
           eng::ToInt(static_cast<float>(target.attributes->GetExternalDefence()) * kDefenceShare);
}
