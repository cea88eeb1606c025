#pragma once
// Unit records by name: the roster of enemies, bosses and special units written down as
// numbers (assets/data/unit_configs.json). Every computer-controlled unit gets its record here
// from its template's unit name; the hub builds the player's starting record here too.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/unit_attributes.hpp"

class Skill;

class ConfigFactory {
  public:
    // A name "FenShen_<key>" is a phantom copy of the unit <key>, shown under the phantom name.
    static constexpr std::string_view kPhantomPrefix = "FenShen";
    static constexpr std::string_view kPhantomName = "FenShen";
    // A name "Wave_<n>_<key>" is the unit <key> sent by a wave.
    static constexpr std::string_view kWavePrefix = "Wave";
    // The key of the player's starting record.
    static constexpr std::string_view kPlayerKey = "ZhuJue";

    // A skill an entry fights with; its level is 1, or the difficulty level + 1.
    struct SkillEntry {
        std::string kind;
        bool levelByDifficulty = false;
    };
    struct Entry {
        bool hasCategory = false;
        UnitCategory category = UnitCategory::Normal;
        DamageStyle damageStyle = DamageStyle::WaiGong;
        int portrait = -1;  // position in the library's boss pictures; -1 for none
        int killReward = 10;
        RewardKind rewardKind = RewardKind::Exp;
        int stability = 1;
        int stats[7] = {};  // max hp, attack, external and inner defence, attack speed,
                            // inner power, move speed, before the difficulty scaling
        bool scaled = true;
        int critBonus = 0;
        std::vector<SkillEntry> skills;
        // The player's starting record only.
        int shieldBase = 0;
        UnitWeaponKind weaponKind = UnitWeaponKind::none;
        int weaponLevel = 0;
        std::string titleKey, descriptionKey;
    };

    // Builds a new skill object of one class a configuration may name.
    using SkillMaker = std::function<std::shared_ptr<Skill>()>;

    // The factory, reading its table on first use.
    static ConfigFactory& GetInstance();
    // Forgets the factory so the next use reads the table again (tests).
    static void ResetInstance();

    // True unless the record's body is human or animal.
    static bool IsNotHumanOrAnimal(const UnitAttributes& record);
    // A new record for the unit name. A name that matches no entry, malformed ones included,
    // gives the defaults under that name. The entry's skills are built, levelled and appended;
    // a skill class that is not available raises std::invalid_argument naming it and the unit.
    std::shared_ptr<UnitAttributes> CreateUnitAttributes(std::string_view name) const;
    // The table key a unit name stands for ("" when a prefixed name lacks its key part).
    static std::string KeyOf(std::string_view name);
    // The entry of a key, or none.
    const Entry* FindEntry(std::string_view key) const;
    std::size_t EntryCount() const { return entries_.size(); }

    // Whether a configuration may name the skill class.
    static bool IsSkillClass(std::string_view className);
    // Every class a configuration may name, in the order of the maker table.
    static std::vector<std::string_view> SkillClassNames();
    // Swaps the maker of a class (test doubles stand in for classes not built yet); returns the
    // one it replaced. A name outside the table raises std::invalid_argument.
    static SkillMaker ReplaceSkillMaker(std::string_view className, SkillMaker maker);

  private:
    ConfigFactory();
    std::map<std::string, Entry, std::less<>> entries_;
};
