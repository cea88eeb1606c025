/*
 * Ties this status to entry 0 of the HUD tip; everything else is inherited.
 */
#include "effects/buffs/weaken_status.hpp"

int WeakenStatus::GetTipIndex() const {
    return 0;
}
