#pragma once
// The hub and character screen. It keeps the player's own unit record between battles; the
// battle gives that record to the battle unit. (The screen itself comes with the hub.)
#include <memory>

#include "engine/core/object.hpp"

class UnitAttributes;

class UnitInfoPanel : public eng::Component {
  public:
    // The player's unit record; none until the hub has built it.
    static inline std::shared_ptr<UnitAttributes> unit;
};
