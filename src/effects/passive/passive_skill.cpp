/*
 * Turns frame time into ticks whose length depends on powerKind, and calls OnTick at most once per
 * update.
 */
#include "effects/passive/passive_skill.hpp"

#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "engine/core/time.hpp"

float PassiveSkill::GetTickLength() const {
    return powerKind == DamageFlags::WaiGong ? BalanceConfig::externalTick
                                             : BalanceConfig::innerTick;
}

void PassiveSkill::Tick() {
    // With a tick of 0.5, a frame of 0.1 adds 0.2.
    elapsed += eng::Time::deltaTime / GetTickLength();
    if (elapsed > interval) {
        // The excess is dropped: the next interval starts from nothing.
        elapsed = 0;
        OnTick();
    }
}
