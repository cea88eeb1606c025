#include "battle/battle_controller.hpp"

#include "core/unit.hpp"

JIANGHU_COMPONENT(BattleController);

UnitAttributes* BattleController::GetBattleUnitAttributes() const {
    Unit* unit = btlUnit.get();
    return unit ? unit->attributes.get() : nullptr;
}

void BattleController::Awake() {
    instance = this;
}

void BattleController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BattleController::Read(eng::FieldReader& f) {
    f.Field("btlUnit", btlUnit);
}
