#pragma once
// A shield: it strikes like any weapon but never leaves its owner's side, and its owner turns
// it the other way from itself (except while it plays its Attack3 bash, see Unit::SetFaceLeft).
#include "combat/weapons/weapon.hpp"

class WeaponShield : public Weapon {
  public:
    // How fast the shield closes on its mount point: this share of the gap per second.
    static constexpr float kHomeFactor = 5;

    void Update() override;
};
