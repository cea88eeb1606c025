#pragma once
// A weapon that never swings: it carries a zone that slows and wears down the enemies inside,
// shown while its owner is free to act and hidden (so the zone lets go of everyone) otherwise.
#include <vector>

#include "combat/weapons/weapon.hpp"

class WeaponCSB : public Weapon {
  public:
    // The object that carries the zone.
    eng::Handle<eng::Object> skillEnity;
    eng::Handle<eng::Object> allTr;  // nothing reads it
    // Enemies the weapon's range reported, each once.
    std::vector<eng::Handle<Unit>> unitsNear;

    void OnRangeEnter(eng::Collider* collider) override;
    void OnRangeExit(eng::Collider* collider) override;
    void On();
    void Off();

    void Update() override;
    void Read(eng::FieldReader& f) override;
};
