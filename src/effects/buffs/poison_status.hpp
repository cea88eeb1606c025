#pragma once
// Poison: once a real second (1.8 game seconds) the unit loses 2 × stacks + 3 hit points.
#include "effects/buffs/status_element.hpp"

class PoisonStatus : public StatusElement {
  public:
    using StatusElement::StatusElement;

    // Game seconds since the last bite. Kept while the poison is off, so a new poisoning
    // carries on from it.
    float elapsed = 0;

    void Update() override;
    int GetTipIndex() const override;
};
