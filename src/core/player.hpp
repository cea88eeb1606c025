#pragma once
// One side of a battle and the fighting units standing on it.
#include <functional>
#include <vector>

#include "engine/core/lifetime.hpp"

class BaseEntity;
class Unit;

using PlayerInfoDelegate = std::function<void()>;

class Player : public eng::Lifetime {
  public:
    explicit Player(int playerId);

    // The side's number: 0, 1 or 2.
    const int playerId;

    // Joins a unit to the side; a unit added twice stands in the list twice.
    void AddUnit(Unit& unit);
    // Takes the unit's earliest entry off the list and destroys the unit's scene object
    // (at the end of the frame): a unit leaves the battle this way.
    void RemoveUnit(Unit& unit);
    // Every entity assigned to the side passes through here.
    void OnEntityJoined(BaseEntity& entity);

    // The side's units in joining order. Units already destroyed (or being destroyed this
    // frame) are dropped from the list as it is read; dead units that still stand stay.
    std::vector<eng::Handle<Unit>>& GetUnits();

    // The side's purse and stores. No battle code reads them yet; the food store tells its
    // listener whenever it changes.
    int AddFood(int amount);
    int GoldAfter(int amount) const;
    int GetGold() const { return gold_; }
    int GetScore() const { return score_; }
    void SetInfoCallback(PlayerInfoDelegate callback) { onInfoChanged_ = std::move(callback); }

  private:
    std::vector<eng::Handle<Unit>> units_;
    int gold_ = 0;
    int goldCap_ = 4000;
    int score_ = 0;
    int food_ = 5000;
    PlayerInfoDelegate onInfoChanged_;
};
