#include "combat/states/drop_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/attack_distance.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/core/numeric.hpp"

void DropState::Start() {
    Unit* u = unit.get();
    FSM* m = fsm.get();
    if (!u || !m) return;
    // A stunned unit keeps its stunned look through the fall.
    if (m->IsNotDizzy()) u->SetActionPose(4);
    startY = u->transform().position().y;
}

void DropState::Update() {
    Unit* u = unit.get();
    FSM* m = fsm.get();
    if (!u || !m) return;
    // Barely falling (or rising): the fall is over; otherwise wait for the ground.
    if (VerticalSpeed(*u) <= -1 && !GroundBelow(*u, 1)) return;
    if (u->isIgnoreTRN) u->SetIgnoreTerrain(false);
    if (m->IsNotDizzy()) u->SetActionPose(0);
    eng::Handle<Unit> self(u);
    m->EndState<DropState>();
    if (!self) return;
    const float fall = startY - u->transform().position().y;
    if (fall > BalanceConfig::fallHeight) {
        const int amount = eng::ToInt(fall * BalanceConfig::GetFallDamageFactor(u));
        u->DealDamage(nullptr, amount, DamageFlags::WaiGong, AttackDistance::Short, nullptr,
                      nullptr);
    }
}
