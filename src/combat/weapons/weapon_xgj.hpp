#pragma once
// The laser mirror: a companion turret that hovers by its owner and, while enemies are in its
// range, fires a beam at a random one of them every 1.6 game seconds; every fourth shot is a
// brighter beam of double damage. The beam stays on the mirror and points at the spot where
// its target stood when it was fired.
#include <string>
#include <vector>

#include "combat/weapons/weapon.hpp"
#include "engine/core/math.hpp"

class Laser;

class WeaponXGJ : public Weapon {
  public:
    // Every range entry sets the firing interval to this, whatever the template says.
    static constexpr float kFireInterval = 1.6f;
    // The beam starts this far up and away from the target's side.
    static constexpr float kMuzzleOffset = 3;

    // Enemies in range, in order of entry, each once.
    std::vector<eng::Handle<Unit>> targetsInRange;
    eng::Handle<Laser> lastLaser;
    eng::Vec3 firePoint;
    eng::Vec3 aimPoint;
    // Number of the next shot; multiples of 4 are strong.
    int shotNumber = 1;
    // Game seconds gathered toward the next shot.
    float fireTimer = 0;

    void OnRangeEnter(eng::Collider* collider) override;
    void OnRangeExit(eng::Collider* collider) override;
    // One beam at the unit; false (nothing fired) when it is missing.
    bool FireAt(Unit* target);
    static std::string GetDescription(int level);

    void Update() override;
};
