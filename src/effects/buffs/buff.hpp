#pragma once
// A defensive skill record a unit may carry: which rule of the unit's damage road reads it, a
// chance, a factor and a level. Nothing in the battle hands one out yet, so the unit's rules
// that read it find none.
#include "skills/skill.hpp"

class Buff {
  public:
    virtual ~Buff() = default;

    // KSD: every loss is reduced by the factor; SBJ: a block whose chance grows with the hits
    // taken; FSD: a chance to reflect part of a hit.
    SkillKind kind = SkillKind::None;
    // The unit ignores a disabled record.
    bool disabled = false;
    // The share of the damage that is reduced, blocked or reflected.
    float factor = 0;
    // Base chance, per cent.
    int chance = 0;
    // Per cent added to accumulatedChance for each short or far hit taken.
    int chanceStep = 0;
    // Built up by hits; back to 0 when a block succeeds.
    int accumulatedChance = 0;
    int level = 0;
    int baseValue = 0;

    virtual int GetBaseValue() const { return baseValue; }
    int GetKindOffsetFrom6() const { return chance; }
    int GetKindOffsetFrom8() const { return chanceStep; }
};
