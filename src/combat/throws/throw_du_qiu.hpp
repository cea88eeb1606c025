#pragma once
// The poison ball: thrown in an arc; where it ends it may leave a poison circle that burns,
// poisons and slows the enemies in it, harder in the harder modes.
#include "combat/throws/throw.hpp"

class ThrowDuQiu : public Throw {
  public:
    // Per cent of the endings that leave the circle.
    static constexpr int kChance = 30;
    void OnImpact() override;
};
