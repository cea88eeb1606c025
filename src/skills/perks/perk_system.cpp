#include "skills/perks/perk_system.hpp"

#include <memory>

#include "battle/battle_controller.hpp"
#include "core/unit.hpp"

namespace {
std::unique_ptr<PerkSystem>& Instance() {
    static std::unique_ptr<PerkSystem> instance;
    return instance;
}
}  // namespace

PerkSystem& PerkSystem::GetInstance() {
    auto& instance = Instance();
    if (!instance) instance = std::make_unique<PerkSystem>();
    return *instance;
}

void PerkSystem::ResetInstance() {
    Instance().reset();
}

bool PerkSystem::IsBattleUnitWithFlags(const Unit* unit, int mask, int bits) {
    const BattleController* battle = BattleController::instance;
    if (!unit || !battle) return false;
    const Unit* battleUnit = battle->btlUnit.get();
    return battleUnit == unit && (mask & bits) == bits;
}

bool PerkSystem::IsBattleUnitAttributesWithFlags(const UnitAttributes* attributes, int mask,
                                                 int bits) {
    const BattleController* battle = BattleController::instance;
    if (!attributes || !battle) return false;
    return battle->GetBattleUnitAttributes() == attributes && (mask & bits) == bits;
}
