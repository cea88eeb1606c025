#pragma once
// The root component of every world entity: units, weapons, thrown objects, skill effects,
// buildings and pickups all stand on a side and share what lives here.
#include <string>

#include "engine/fields.hpp"
#include "engine/lifetime.hpp"
#include "engine/object.hpp"

class Player;

class BaseEntity : public eng::Component {
  public:
    // The entity's side: resolved from `defaultPlayerId` on first use, or set by SetPlayer.
    eng::Handle<Player> player;
    // Side number on the template: 0, 1 or 2; negative means the default side.
    int defaultPlayerId = 0;
    int type = 0;
    bool isShowBlood = false;
    std::string fileName;
    // Remaining invincibility in unit ticks; above 0 the entity takes no damage and is no
    // valid target.
    float invincibleTime = 0;
    // While set the entity may attack nobody (held in a vortex, parked on a cover point...).
    bool isIgnore = false;

    // Puts the entity on a side and tells the side it joined.
    virtual void SetPlayer(Player* side);
    // The entity's side. It is resolved once and kept; a template side number that names no
    // side is a template error.
    Player* GetPlayer();

    void Read(eng::FieldReader& f) override;
};
