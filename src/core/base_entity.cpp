#include "core/base_entity.hpp"

#include <stdexcept>

#include "core/player.hpp"
#include "core/player_registry.hpp"

JIANGHU_COMPONENT(BaseEntity);

void BaseEntity::SetPlayer(Player* side) {
    player = side;
    if (side) side->OnEntityJoined(*this);
}

Player* BaseEntity::GetPlayer() {
    if (player) return player.get();
    // The handle also reads as none once the side registry was dropped between battles;
    // the entity then finds its side in the new registry.
    PlayerRegistry& registry = PlayerRegistry::GetInstance();
    Player* side = nullptr;
    if (defaultPlayerId < 0) {
        side = &registry.GetDefaultPlayer();
    } else {
        const auto& players = registry.GetPlayers();
        if (static_cast<std::size_t>(defaultPlayerId) >= players.size())
            throw std::out_of_range("entity '" + name() + "' names side " +
                                    std::to_string(defaultPlayerId) +
                                    ", but only sides 0 to 2 exist");
        side = players[static_cast<std::size_t>(defaultPlayerId)].get();
    }
    player = side;
    return side;
}

void BaseEntity::Read(eng::FieldReader& f) {
    f.Field("defaultPlayerId", defaultPlayerId);
    // "type" names the component kind in a template entry, so the entity type goes by another.
    f.Field("entityType", type);
    f.Field("isShowBlood", isShowBlood);
    f.Field("fileName", fileName);
}
