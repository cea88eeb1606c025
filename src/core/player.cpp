/*
 * Holds one side's units through handles, and its gold and food as amounts kept between 0 and the
 * largest int. Destroyed units linger in the list until GetUnits prunes it.
 */
#include "core/player.hpp"

#include <algorithm>

#include "core/unit.hpp"
#include "engine/core/object.hpp"

Player::Player(int id) : playerId(id) {}

void Player::AddUnit(Unit& unit) {
    units_.emplace_back(&unit);
}

void Player::RemoveUnit(Unit& unit) {
    auto it = std::find_if(units_.begin(), units_.end(),
                           [&unit](const eng::Handle<Unit>& h) { return h.get() == &unit; });
    if (it != units_.end()) units_.erase(it);
    // Runs even when the unit was not on the list.
    unit.scene().Destroy(&unit.object());
}

void Player::OnEntityJoined(BaseEntity& /*entity*/) {}

std::vector<eng::Handle<Unit>>& Player::GetUnits() {
    // Pruning shifts the list, so calling this again while looping over the result can invalidate
    // the loop's iterators.
    std::erase_if(units_, [](const eng::Handle<Unit>& h) {
        Unit* u = h.get();
        return !u || u->object().IsDestroying();
    });
    return units_;
}

int Player::AddFood(int amount) {
    long long next = static_cast<long long>(food_) + amount;
    food_ = static_cast<int>(std::clamp<long long>(next, 0, 2147483647LL));
    if (onInfoChanged_) onInfoChanged_();
    return food_;
}

int Player::GoldAfter(int amount) const {
    // Computes a preview; the purse itself is unchanged.
    long long next = static_cast<long long>(gold_) + amount;
    return static_cast<int>(std::clamp<long long>(next, 0, 2147483647LL));
}
