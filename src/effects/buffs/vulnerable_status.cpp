/*
 * Gives this status entry 1 of the HUD tip and admits its icon only at anchor index 2.
 */
#include "effects/buffs/vulnerable_status.hpp"

int VulnerableStatus::GetTipIndex() const {
    return 1;
}

bool VulnerableStatus::FitsAnchor(int anchorIndex) const {
    return anchorIndex == 2;
}
