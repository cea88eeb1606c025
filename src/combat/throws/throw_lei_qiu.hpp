#pragma once
// The thunder ball: thrown in an arc; where it ends it always leaves a thunder field that
// strikes and slows the enemies coming in and may give them the thunder status.
#include "combat/throws/throw.hpp"

class ThrowLeiQiu : public Throw {
  public:
    void OnImpact() override;
};
