#pragma once
// The palm blast: flies straight the way its owner faces, strikes every enemy it passes and
// pushes it back; at its launch it strikes the enemies it already touches. Thrown in an arc
// instead, it only lists what it touches and strikes nobody.
#include <vector>

#include "combat/throws/throw.hpp"

class ThrowPK : public Throw {
  public:
    // Enemies that came in before the launch and have not left.
    std::vector<eng::Handle<Unit>> touching;

    // The straight launch, facing as told, then a strike on each listed enemy.
    void LaunchAndHitListed(Unit* launcher, float distance, float speed, bool left);
    // Nothing when a trait of the unit answers the blast; else the blow and a push.
    void HitUnit(Unit& unit) override;

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
};
