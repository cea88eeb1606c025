#pragma once
// The homing fire ball: waits beside its owner until launched at a unit, then chases it,
// turning toward it every frame and speeding up, and explodes on the first enemy it touches,
// on reaching its unit, or once it has gone too far.
#include <vector>

#include "combat/throws/throw.hpp"

class ThrowHHuo : public Throw {
  public:
    // Enemies that came in while the ball waited and have not left.
    std::vector<eng::Handle<Unit>> touching;
    eng::Vec3 startPoint{};
    // Units per second: 5 at the launch, 3 more each second.
    float homingSpeed = 0;
    eng::Handle<Unit> homingTarget;

    // Starts the chase from where the ball waits; it keeps its place and its side.
    void Launch(Unit* launcher, Weapon* weapon, Unit* target, bool orientAlongPath) override;
    void HitUnit(Unit& unit) override;
    // The blow on the unit, when there is one, and the blast; none explodes without a blow.
    void Explode(Unit* unit);

    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
};
