#include "effects/passive/status_state_trait.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/core/random.hpp"

namespace {
// The knock-back's push, across and up.
constexpr float kPushX = 20;
constexpr float kPushY = 10;
}  // namespace

int StatusStateTrait::OnAttack(Unit& target, int amount, int /*hitFlags*/,
                               AttackDistance /*distance*/, Skill* /*skill*/) {
    if (eng::Random::Range(0, 100) < kRollFrom) return amount;
    // A body that ignores statuses is still knocked back.
    if (target.bufferHandle) target.bufferHandle->ApplySlot0Effect(4 * level, false);
    if (FSM* f = target.GetFSM()) f->EnterHitbackState(owner.get(), kPushX, kPushY);
    return amount;
}
