#pragma once
// A building standing on the map (grass, a tavern, a tree): an entity on a side, but no unit: it
// has no record and does not fight. A killed building announces its death and goes at once.
#include "core/base_entity.hpp"

class Build : public BaseEntity {
  public:
    void NotifyDead(Unit* killer) override;
    void Update() override;
};
