#pragma once
// Weakness: the unit deals less damage while it runs.
#include "effects/buffs/status_element.hpp"

class WeakenStatus : public StatusElement {
  public:
    using StatusElement::StatusElement;

    int GetTipIndex() const override;
};
