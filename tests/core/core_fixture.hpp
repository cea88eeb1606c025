#pragma once
// A scene test that starts every game-wide holder fresh and builds units on sides.
#include <memory>
#include <string>

#include "battle/battle_controller.hpp"
#include "core/balance_config.hpp"
#include "core/message_bus.hpp"
#include "core/player_data.hpp"
#include "core/player_registry.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "skills/perks/perk_system.hpp"
#include "support/test_scene.hpp"

namespace core_testing {

inline void ResetGameWide() {
    PlayerRegistry::ResetInstance();
    PerkSystem::ResetInstance();
    MessageBus::ResetInstance();
    TextTable::ResetInstance();
    PlayerData::ResetInstance();
    BalanceConfig::ResetToDefaults();
}

class CoreTest : public testing_support::SceneTest {
  protected:
    CoreTest() { ResetGameWide(); }
    ~CoreTest() override { ResetGameWide(); }

    // A live unit (100 hit points) on the given side, or on none when side < 0.
    Unit& MakeUnit(int side, const std::string& name = "unit") {
        Unit& u = scene.CreateObject(name)->AddComponent<Unit>();
        u.attributes = std::make_shared<UnitAttributes>();
        u.attributes->SetBaseStats(100, 10, 0, 0, 0, 0, 100);
        if (side >= 0)
            u.SetPlayer(PlayerRegistry::GetInstance().GetPlayers()[std::size_t(side)].get());
        return u;
    }
    // A running battle whose battle unit is `unit` (or none).
    BattleController& StartBattle(Unit* battleUnit) {
        auto& bc = scene.CreateObject("battle")->AddComponent<BattleController>();
        bc.btlUnit = battleUnit;
        return bc;
    }
};

}  // namespace core_testing
