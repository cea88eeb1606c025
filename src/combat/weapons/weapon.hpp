#pragma once
// Something a unit carries that fights on its own: a held sword or shield, or a companion
// object hovering beside its owner.
#include "core/base_entity.hpp"
#include "engine/core/lifetime.hpp"

class Unit;

class Weapon : public BaseEntity {
  public:
    // The owner, set when the weapon is bound.
    eng::Handle<Unit> mUnit;
    // A held weapon becomes its owner's current weapon; a companion only hovers beside it.
    bool isWeapon = false;
    // The weapon's level: the quality of the equipped item.
    int lv = 1;

    // Binds the weapon to its owner.
    virtual void BindUnit(Unit* unit);

    void Read(eng::FieldReader& f) override;
};
