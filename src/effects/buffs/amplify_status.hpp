#pragma once
// Amplification: strengthens the unit's vulnerability and weakness and halves its jump.
#include "effects/buffs/status_element.hpp"

class AmplifyStatus : public StatusElement {
  public:
    using StatusElement::StatusElement;

    int GetTipIndex() const override;
};
