/*
 * The tip index is not negative, so SetIconVisible also switches a HUD tip.
 */
#include "effects/buffs/amplify_status.hpp"

int AmplifyStatus::GetTipIndex() const {
    return 3;
}
