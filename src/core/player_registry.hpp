#pragma once
// The three sides of the running game. Sides 0 and 1 fight each other; side 2 is the default
// side of entities whose template names no side, and it has no opponents.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/player.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

class Unit;

class PlayerRegistry {
  public:
    // The registry, built with three empty sides on first use after start or a reset.
    static PlayerRegistry& GetInstance();
    // Drops the registry, so the next battle starts with empty sides. Entities still holding
    // an old side find theirs again in the new registry.
    static void ResetInstance();

    const std::vector<std::unique_ptr<Player>>& GetPlayers() const { return players_; }
    Player& GetDefaultPlayer() const { return *players_[static_cast<std::size_t>(defaultIndex_)]; }
    // The live unit list of the unit's opponents (side 0 gets side 1's, side 1 gets side 0's);
    // none for a unit of any other side.
    std::vector<eng::Handle<Unit>>* GetEnemyUnits(Unit& unit);
    // The colour that marks the side's units on their hit-point bars.
    eng::Color GetSideColor(const Player* side) const;

    // Counts the times any entity changed sides or the registry was rebuilt: whoever keeps
    // the sides of units it has seen looks again when this moves.
    static std::uint64_t SideEpoch() { return sideEpoch_; }
    static void NoteSideChange() { ++sideEpoch_; }

  private:
    PlayerRegistry();
    static std::unique_ptr<PlayerRegistry> instance_;
    static inline std::uint64_t sideEpoch_ = 0;
    std::vector<std::unique_ptr<Player>> players_;
    int defaultIndex_ = 0;
};
