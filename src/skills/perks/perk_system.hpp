#pragma once
// The player's level-up progress in one battle run: one bit mask per perk family, the pool of
// perk skills, the skills learned so far and the realm title. The whole battle asks it, many
// times a frame, whether a unit is the battle unit holding given perks.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PerkOption;
class Skill;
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

    // How many realm titles there are; the last one is the highest realm.
    static constexpr int kRealmCount = 12;
    // How many perk skills the pool holds, and how many cards the perk layout asks for.
    static constexpr int kPoolSize = 11;
    static constexpr int kOptionCount = 30;

    int throwPKMask = 0;
    int innerPowerCMask = 0;
    int innerPowerMask = 0;
    int flyingKnifeMask = 0;
    int innerPowerBMask = 0;
    int attackPerkMask = 0;
    int maxHpMask = 0;
    // 1: each dodge of the battle unit advances the skill of `dodgeOption`.
    int speedMask = 0;
    int throwBJFJMask = 0;
    int throwFHLMask = 0;
    int moveSpeedMask = 0;
    // 1: lingzhi pickups raise the shield for good; 2: peaches raise the maximum hit points.
    int spareMask = 0;
    // 1: damage grows as the battle unit's hit points fall; 2: more energy from weapon
    // strikes; 4: the death save.
    int combatMask = 0;
    // Set by two cards; nothing in the battle reads it.
    int recoveryMask = 0;
    // 1: more experience; 2: the shield takes inner hits; 4: stronger jump; 8: faster
    // movement; 16: lighter falls.
    int growthMask = 0;
    // 1: external-power perks tick faster from the evening on; 2: inner-power ones from night.
    int worldMask = 0;
    // Rewards for killing particular units. No card sets it.
    int killMask = 0;
    // The current realm title, 0 to 11; the perk layout raises it each time it opens.
    int realmIndex = 0;
    // The repeatable card, once picked; its count sets the number of flying blades.
    std::shared_ptr<PerkOption> repeatOption;
    // The card that switched on the dodge perk; its skill is advanced on each dodge.
    std::shared_ptr<PerkOption> dodgeOption;
    // Text keys of the realm titles, lowest first.
    const std::array<std::string_view, kRealmCount> realmTitleKeys;
    // One object of each perk skill, built on first use; the same objects are bound to the
    // battle unit and levelled up.
    std::vector<std::shared_ptr<Skill>> skillPool;
    // Skills granted so far, each once.
    std::vector<std::shared_ptr<Skill>> learnedSkills;

    PerkSystem();

    // The perk system of the current run, created on first use.
    static PerkSystem& GetInstance();
    // Starts a new run: the next GetInstance builds a fresh system with every mask 0, and both
    // tick lengths go back to the game speed, so a world perk does not outlive its run.
    static void ResetInstance();

    // True when the unit is the battle controller's battle unit and `mask` holds every bit of
    // `bits`. False for every other unit, and when no battle (or no battle unit) exists.
    static bool IsBattleUnitWithFlags(const Unit* unit, int mask, int bits);
    // The same for an attribute record, which must be the battle unit's own record.
    static bool IsBattleUnitAttributesWithFlags(const UnitAttributes* attributes, int mask,
                                                int bits);

    // Grants the skill to the battle unit; a skill it already holds goes up a level. Learns
    // nothing without a skill or without a battle unit.
    void LearnSkill(const std::shared_ptr<Skill>& skill);
    // The pool, built on the first call in this order: ThrowBJFJPerk, SpeedPerk, ThrowPKPerk,
    // FlyingKnifePerk, MoveSpeedPerk, InnerPowerPerk, ThrowFHLPerk, InnerPowerPerkC,
    // InnerPowerPerkB, AttackPerk, MaxHpPerk.
    const std::vector<std::shared_ptr<Skill>>& GetSkillPool();
    // The current realm title in the current language (the index read within 0..11).
    std::string GetRealmName() const;
    bool IsMaxRealm() const { return realmIndex >= kRealmCount - 1; }

    // The card of a key; any other key gives a card with no title, icon, skill or action.
    static std::shared_ptr<PerkOption> CreateSkillOption(std::string_view key);
    // The keys of the thirty cards, in the order the perk layout asks for them.
    static const std::array<std::string_view, kOptionCount>& OptionKeys();
};
