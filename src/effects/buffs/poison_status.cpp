/*
 * Counts the status down, then bites through the unit's ChangeHp at a fixed interval, at most once
 * a frame.
 */
#include "effects/buffs/poison_status.hpp"

#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/core/time.hpp"

void PoisonStatus::Update() {
    // Runs first, so a poison that expires this frame has no stacks left and does not bite.
    StatusElement::Update();
    if (stacks <= 0) return;
    elapsed += eng::Time::deltaTime;
    if (elapsed <= BalanceConfig::gameSpeed) return;
    // The excess of this frame is dropped.
    elapsed = 0;
    // Four stacks cost 11 hit points.
    if (Unit* u = handler.unit.get())
        u->ChangeHp(-(2 * stacks + 3), nullptr, nullptr, true, DamageFlags::WaiGong,
                    AttackDistance::None);
}

int PoisonStatus::GetTipIndex() const {
    return 2;
}
