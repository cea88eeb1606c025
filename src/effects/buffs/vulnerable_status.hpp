#pragma once
// Vulnerability: the unit takes more damage while it runs.
#include "effects/buffs/status_element.hpp"

class VulnerableStatus : public StatusElement {
  public:
    using StatusElement::StatusElement;

    int GetTipIndex() const override;
    // Its icon always shows at the third anchor beside the unit, or not at all.
    bool FitsAnchor(int anchorIndex) const override;
};
