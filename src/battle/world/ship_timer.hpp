#pragma once
// A side's arrival counter: the first arrival is counted 10 s after the start, each later one
// 45 s after the one before.
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

class Player;

class ShipTimer : public eng::Component {
  public:
    // Kept from the scene; nothing reads it.
    eng::Handle<eng::Object> shipTr;
    // Position of the side in the side registry.
    int playerId = 0;
    // The side, resolved at the first frame (none for a position outside the registry).
    eng::Handle<Player> side;
    float timer = 80;
    int arrivals = 0;

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;
};
