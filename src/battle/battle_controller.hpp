#pragma once
// The controller of the battle scene. While a battle runs it is the one instance through
// which the rest of the battle reaches the player's battle unit.
#include "engine/fields.hpp"
#include "engine/lifetime.hpp"
#include "engine/object.hpp"

class Unit;
class UnitAttributes;

class BattleController : public eng::Component {
  public:
    // The controller of the running battle scene; none outside a battle.
    static inline BattleController* instance = nullptr;

    // The player's battle unit.
    eng::Handle<Unit> btlUnit;
    // Game time since the battle began; units created later in a long battle grow with it.
    float bianQing = 0;

    // The battle unit's record, or none when there is no battle unit or it has no record.
    UnitAttributes* GetBattleUnitAttributes() const;

    void Awake() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;
};
