/*
 * Builds the three sides on demand and answers which unit list opposes a given unit and which
 * colour marks a side. Dropping the registry counts as a side change, so whoever compares
 * SideEpoch learns that the side pointers it kept are stale.
 */
#include "core/player_registry.hpp"

#include "core/game_util.hpp"
#include "core/unit.hpp"

std::unique_ptr<PlayerRegistry> PlayerRegistry::instance_;

PlayerRegistry::PlayerRegistry() {
    for (int id = 0; id < 3; ++id) players_.push_back(std::make_unique<Player>(id));
    // The side built last is the default one: with ids 0 to 2 the index is 2.
    defaultIndex_ = static_cast<int>(players_.size()) - 1;
}

PlayerRegistry& PlayerRegistry::GetInstance() {
    if (!instance_) instance_.reset(new PlayerRegistry());
    return *instance_;
}

void PlayerRegistry::ResetInstance() {
    instance_.reset();
    NoteSideChange();
}

std::vector<eng::Handle<Unit>>* PlayerRegistry::GetEnemyUnits(Unit& unit) {
    Player* side = unit.GetPlayer();
    if (!side) return nullptr;
    if (side->playerId == 0) return &players_[1]->GetUnits();
    if (side->playerId == 1) return &players_[0]->GetUnits();
    return nullptr;
}

eng::Color PlayerRegistry::GetSideColor(const Player* side) const {
    constexpr eng::Color kCyan{0, 1, 1, 1};
    if (side == &GetDefaultPlayer()) return kCyan;
    if (side && side->playerId == 0) return GameUtil::ColorFromBytes(88, 144, 255, 1);
    if (side && side->playerId == 1) return GameUtil::ColorFromBytes(255, 94, 88, 1);
    return kCyan;
}
