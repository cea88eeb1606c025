#pragma once
// The player's progress: the bag of equipment, the worn slots, the spirit stones and the
// unlocked modes. One instance for the whole run; the save file keeps it between runs.
#include <memory>
#include <vector>

#include "core/equipment_item.hpp"
#include "engine/core/data.hpp"

class PlayerData {
  public:
    // Slot markers carried in a worn item's `label`; the slots come back from them on load.
    static constexpr const char* kMainMarker = "main";
    static constexpr const char* kSecondMarker = "second";
    static constexpr const char* kSupportMarker = "support";
    static constexpr const char* kExtraMarker = "extra";
    // Entries of the save file.
    static constexpr const char* kBagKey = "bag";
    static constexpr const char* kStonesKey = "spiritStones";
    static constexpr const char* kRecordKey = "bossRecord";
    static constexpr const char* kModesKey = "unlockedModes";
    static constexpr int kStartingStones = 1000;
    static constexpr int kMaxUnlockedModes = 3;  // the last mode, which also opens the fourth slot

    // Every item the player owns, newest rewards at the front. Each slot refers to an item
    // of the bag (or is empty).
    std::vector<EquipmentItemPtr> bag;
    EquipmentItemPtr mainWeapon;
    EquipmentItemPtr secondWeapon;
    EquipmentItemPtr supportItem;
    EquipmentItemPtr extraItem;  // not saved; refilled from rememberedExtra
    EquipmentItemPtr rememberedExtra;
    int spiritStones = kStartingStones;
    int gameMode = 0;  // chosen for the next battle only; not saved
    int bossRecord = 0;
    int unlockedModes = 0;
    bool firstDropPending = true;  // not saved: true again at every start

    // The single instance, created with the defaults on first use. Loading replaces it;
    // holders of the old one keep a valid but stale object.
    static std::shared_ptr<PlayerData> GetInstance();
    // Whether the instance exists yet (the hub loads the save only when it does not).
    static bool HasInstance();
    // Builds a new instance from a save table (null: defaults), checking every value, and
    // makes it the single instance.
    static std::shared_ptr<PlayerData> LoadFromTable(const eng::Data& table);
    // Drops the instance (tests, so each starts fresh).
    static void ResetInstance();

    // Gives an empty bag the first-run sword and gourd in their slots.
    void InitItemList();
    EquipmentItemPtr CreateItem(int quality, EquipmentKind kind);
    EquipmentItemPtr CreateRandomRecord(int quality);
    // Fills an empty second-weapon slot from the bag.
    void PickSkillRecord();
    // Fills an empty fourth slot, preferring the item last put there.
    void PickSecondaryRecord();
    // The whole save table: the bag as JSON text plus the counters.
    eng::Data ToTable() const;
    // Writes the save file; false (logged) when the write failed and the old file stands.
    bool SaveRecords() const;

  private:
    // A loaded bag with no main weapon gets one, so a battle can always start.
    void RepairMainWeapon();
};
