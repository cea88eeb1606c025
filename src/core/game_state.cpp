/*
 * Turns the two panel counts into the engine's time scale.
 */
#include "core/game_state.hpp"

#include "core/balance_config.hpp"
#include "engine/core/time.hpp"

void GameState::ApplyPause() {
    eng::Time::timeScale = IsPaused() ? 0.0f : BalanceConfig::gameSpeed;
}
