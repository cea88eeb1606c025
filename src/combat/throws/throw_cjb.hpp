#pragma once
// The pushing wave: flies straight the way its owner faces, strikes every enemy it passes
// with a share of its owner's attack that grows with its size, and shoves it aside. At its
// launch it strikes the enemies it already touches. Thrown in an arc it strikes nobody.
#include <vector>

#include "combat/throws/throw.hpp"

class ThrowCJB : public Throw {
  public:
    // Enemies that came in before the launch and have not left.
    std::vector<eng::Handle<Unit>> touching;

    void LaunchStraight(Unit* launcher, float distance, float speed) override;
    void HitUnit(Unit& unit) override;

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
};
