#pragma once
// The kinds of floating combat text. The label's animator picks its animation by this number, so
// the values are fixed.

enum class FloatingTextType : int {
    UnsetInvalid = 0,
    Miss = 1,
    Hit = 2,
    CriticalHit = 3,
    HitBk = 4,
    CriticalHitBk = 5,
    Heal = 6,
    Secret = 7,
    Skill = 8,
    Bleeding = 9,
    Msg = 10,
    LvUp = 11,
    Lost = 12,
    Stay = 13,
    StayR = 14,
    Def = 15,
    Normal = 16,
};

// The combat text manager speaks of the same kinds under this name.
using CombatTextType = FloatingTextType;
