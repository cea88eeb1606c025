#pragma once
// Global tuning values shared by the whole battle, and the two damage factors.

class Unit;
class UnitAttributes;

class BalanceConfig {
  public:
    // The battle's time scale, and the length in scaled seconds of one unit tick.
    static inline float gameSpeed = 1.8f;
    // Tick lengths of external and inner passive skills; the sky shortens them for the rest
    // of the run when the battle unit holds the matching perk.
    static inline float externalTick = 1.8f;
    static inline float innerTick = 1.8f;
    // Fall distance above which a landing unit gets hurt, and the damage per unit of distance.
    static inline float fallHeight = 18.0f;
    static inline float fallDamage = 1.5f;
    // Skill slots of the battle unit (7 while the hub's fourth item slot is open).
    static inline int skillSlots = 6;
    // The layer mask of the downward rays that find ground and places: the "Ground" physics
    // layer (index 9 in assets/physics/layers.json).
    static inline int groundMask = 1 << 9;
    // The cap of a status element's stacks.
    static inline int maxStatusStacks = 50;
    // The hub's entry display plays its intro once per run.
    static inline bool introShown = false;
    // The first mode choice on the hub adds a one-time notice.
    static inline bool modeNoticePending = true;

    // Fall damage per unit of distance; the battle unit's fall perk cuts it to 30 %.
    static float GetFallDamageFactor(const Unit* unit);
    // Hits without an attacking unit hurt iron bodies at 10 % and rock bodies at 30 %.
    static float GetKindMultiplier(const UnitAttributes& attributes);

    // Back to the values at program start (tests that change them).
    static void ResetToDefaults();
};
