#pragma once
// The player's level-up progress in one battle run: one bit mask per perk family. The whole
// battle asks it, many times a frame, whether a unit is the battle unit holding given perks.

class Unit;
class UnitAttributes;

class PerkSystem {
  public:
    // The bits that perk cards switch on in their family's mask.
    static constexpr int kBit1 = 1;
    static constexpr int kBit2 = 2;
    static constexpr int kBit4 = 4;
    static constexpr int kBit8 = 8;
    static constexpr int kBit16 = 16;

    int throwPKMask = 0;
    int innerPowerCMask = 0;
    int innerPowerMask = 0;
    int flyingKnifeMask = 0;
    int innerPowerBMask = 0;
    int attackPerkMask = 0;
    int maxHpMask = 0;
    int speedMask = 0;
    int throwBJFJMask = 0;
    int throwFHLMask = 0;
    int moveSpeedMask = 0;
    int spareMask = 0;
    // 1: damage grows as the battle unit's hit points fall; 2: more energy from weapon
    // strikes; 4: the death save.
    int combatMask = 0;
    int recoveryMask = 0;
    // 1: more experience; 2: the shield takes inner hits; 4: stronger jump; 8: faster
    // movement; 16: lighter falls.
    int growthMask = 0;
    int worldMask = 0;
    // Rewards for killing particular units. No card sets it yet.
    int killMask = 0;

    // The perk system of the current run, created on first use.
    static PerkSystem& GetInstance();
    // Starts a new run: the next GetInstance builds a fresh system with every mask 0.
    static void ResetInstance();

    // True when the unit is the battle controller's battle unit and `mask` holds every bit of
    // `bits`. False for every other unit, and when no battle (or no battle unit) exists.
    static bool IsBattleUnitWithFlags(const Unit* unit, int mask, int bits);
    // The same for an attribute record, which must be the battle unit's own record.
    static bool IsBattleUnitAttributesWithFlags(const UnitAttributes* attributes, int mask,
                                                int bits);
};
