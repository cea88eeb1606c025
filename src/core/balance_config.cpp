/*
 * Works out the fall and body-kind damage factors and restores the shared tuning values.
 */
#include "core/balance_config.hpp"

#include "core/unit_attributes.hpp"
#include "skills/perks/perk_system.hpp"

float BalanceConfig::GetFallDamageFactor(const Unit* unit) {
    auto& perks = PerkSystem::GetInstance();
    // With the perk the default 1.5 becomes 0.45.
    if (PerkSystem::IsBattleUnitWithFlags(unit, perks.growthMask, PerkSystem::kBit16))
        return fallDamage * 0.3f;
    return fallDamage;
}

float BalanceConfig::GetKindMultiplier(const UnitAttributes& attributes) {
    if (attributes.bodyKind == UnitCategory::Iron) return 0.1f;
    if (attributes.bodyKind == UnitCategory::Rock) return 0.3f;
    return 1.0f;
}

// These numbers repeat the initialisers in the header, so a default has to change in both places.
void BalanceConfig::ResetToDefaults() {
    gameSpeed = 1.8f;
    externalTick = 1.8f;
    innerTick = 1.8f;
    fallHeight = 18.0f;
    fallDamage = 1.5f;
    skillSlots = 6;
    groundMask = 1 << 9;
    maxStatusStacks = 50;
    introShown = false;
    modeNoticePending = true;
}
