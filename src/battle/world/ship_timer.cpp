/*
 * Counts one side's arrivals with a timer that runs on game time, after looking that side up by
 * its position in the registry.
 */
#include "battle/world/ship_timer.hpp"

#include "core/player_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

JIANGHU_COMPONENT(ShipTimer);

void ShipTimer::Start() {
    const auto& players = PlayerRegistry::GetInstance().GetPlayers();
    if (playerId >= 0 && std::size_t(playerId) < players.size())
        side = players[std::size_t(playerId)].get();
    else
        eng::Log::Error("battle", "ship timer '", name(), "': no side at position ", playerId);
}

void ShipTimer::Update() {
    if (timer > 90) {
        // From 80 the mark of 90 is 10 s away, from 45 it is 45 s.
        timer = 45;
        ++arrivals;
    } else {
        timer += eng::Time::deltaTime;
    }
}

void ShipTimer::Read(eng::FieldReader& f) {
    f.Field("shipTr", shipTr);
    f.Field("playerId", playerId);
}
