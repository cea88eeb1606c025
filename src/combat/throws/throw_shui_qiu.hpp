#pragma once
// The water ball of the vase: thrown in an arc like any throw; where it ends it may raise a
// fountain that strikes the enemies around, and it heals its owner and washes off its
// statuses. The chance and the amounts grow with the vase's level.
#include <string>

#include "combat/throws/throw.hpp"

class ThrowShuiQiu : public Throw {
  public:
    // The vase's level description: the chance, the fountain's strength and the heal.
    static std::string BuildDescription(int level);
    // Per cent of the endings that raise the fountain.
    static int Chance(int level) { return level * 8 + 18; }

    void OnImpact() override;
};
