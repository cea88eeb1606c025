#pragma once
// The data layer of a fighting unit over the entity: its attribute record and what every unit
// carries as data.
#include <memory>

#include "core/base_entity.hpp"
#include "core/unit_attributes.hpp"

class UnitBase : public BaseEntity {
  public:
    // The unit's numbers; none until the unit is bound to a record. The player's record is
    // shared with the hub screen, which keeps it between battles.
    std::shared_ptr<UnitAttributes> attributes;

    // A unit without a record counts as dead.
    bool IsDead() const;
};
