#pragma once
// A battle-scene test: every game-wide holder starts fresh, a battle controller with a unit
// container is at hand, and the roster's skill classes not built yet have stand-ins.
#include "battle/battle_controller.hpp"
#include "battle/ui/guide_panel.hpp"
#include "battle/ui/combat_text_manager.hpp"
#include "core/balance_config.hpp"
#include "core/game_state.hpp"
#include "core/message_bus.hpp"
#include "core/player_data.hpp"
#include "core/player_registry.hpp"
#include "core/text_table.hpp"
#include "engine/core/input.hpp"
#include "roster_doubles.hpp"
#include "skills/config_factory.hpp"
#include "skills/perks/perk_system.hpp"
#include "support/test_scene.hpp"

namespace battle_testing {

inline void ResetGameWide() {
    PlayerRegistry::ResetInstance();
    PerkSystem::ResetInstance();
    MessageBus::ResetInstance();
    TextTable::ResetInstance();
    PlayerData::ResetInstance();
    ConfigFactory::ResetInstance();
    BalanceConfig::ResetToDefaults();
    GameState::openPanelCount = 0;
    GameState::pausingPanelCount = 0;
    eng::Input::Reset();
}

// A player who has seen the first battle's guide: the boss countdown shows no step that would
// hold the game.
inline void FirstGuideSeen() { eng::Prefs::SetInt(GuidePanel::kFirstDoneKey, 1); }

class BattleTest : public testing_support::SceneTest {
  protected:
    BattleTest() { ResetGameWide(); }
    ~BattleTest() override {
        scene.Clear();
        ResetGameWide();
    }

    BattleController& MakeBattle() {
        eng::Object* root = scene.CreateObject("Battle");
        auto& bc = root->AddComponent<BattleController>();
        bc.placeTr = scene.CreateObject("Places", root);
        bc.unitTr = scene.CreateObject("Units", root);
        return bc;
    }

  private:
    RosterDoubles rosterDoubles_;
};

}  // namespace battle_testing
