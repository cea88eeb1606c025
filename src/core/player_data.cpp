/*
 * Holds the player's progress, bag and worn items, and converts them to and from the save table.
 * Loading reads the counters, then the bag, and rebuilds the worn slots from the markers on the
 * items, which must agree with the slots whenever an item is worn. A worn item stays in the bag as
 * well, so both point to the same object. Faulty entries are logged and replaced by something
 * usable, so a damaged save still yields a player.
 */
#include "core/player_data.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "core/data_file_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace {

std::shared_ptr<PlayerData>& Instance() {
    static std::shared_ptr<PlayerData> instance;
    return instance;
}

// A new player's first drop is one of these, so the second weapon slot fills quickly.
constexpr std::array kFirstDropKinds = {EquipmentKind::dun, EquipmentKind::shan, EquipmentKind::fu,
                                        EquipmentKind::chui};

// Reads one counter of the save: missing keeps the default, malformed keeps it with a
// warning, out of range is clamped.
int ReadCounter(const eng::Data& table, const char* key, int fallback, int lo, int hi) {
    // A missing key reads as null and is not worth a warning, since the default is right for it.
    const eng::Data& v = table[key];
    if (v.IsNull()) return fallback;
    std::int64_t n = 0;
    if (!EquipmentItem::ReadWhole(v, n)) {
        eng::Log::Warn("save", "entry '", key, "' is not a number; kept ", fallback);
        return fallback;
    }
    // The comparison is done in 64 bits, so a number too large for int is clamped before it is
    // narrowed.
    if (n < lo || n > hi) {
        int clamped = static_cast<int>(std::clamp<std::int64_t>(n, lo, hi));
        eng::Log::Warn("save", "entry '", key, "' = ", n, " out of range; clamped to ", clamped);
        return clamped;
    }
    return static_cast<int>(n);
}

}  // namespace

std::shared_ptr<PlayerData> PlayerData::GetInstance() {
    auto& instance = Instance();
    if (!instance) instance = std::make_shared<PlayerData>();
    return instance;
}

bool PlayerData::HasInstance() {
    return static_cast<bool>(Instance());
}

// Holders of the shared pointer keep the old data alive, but the next GetInstance creates a
// separate one.
void PlayerData::ResetInstance() {
    Instance().reset();
}

std::shared_ptr<PlayerData> PlayerData::LoadFromTable(const eng::Data& table) {
    auto data = std::make_shared<PlayerData>();
    // Installed before the table is read, so the early returns below also leave a fresh instance
    // in place of the previous one.
    Instance() = data;
    if (table.IsNull()) return data;
    if (!table.IsObject()) {
        eng::Log::Warn("save", "save is not a key table; starting from defaults");
        return data;
    }
    constexpr int kIntMax = std::numeric_limits<int>::max();
    data->spiritStones = ReadCounter(table, kStonesKey, kStartingStones, 0, kIntMax);
    data->bossRecord = ReadCounter(table, kRecordKey, 0, 0, kIntMax);
    data->unlockedModes = ReadCounter(table, kModesKey, 0, 0, kMaxUnlockedModes);

    const eng::Data& bagEntry = table[kBagKey];
    eng::Data items;
    // The bag is a text entry that itself holds a serialized list, as ToTable writes it, so it is
    // parsed a second time here.
    if (bagEntry.IsString() && !bagEntry.AsString().empty()) {
        if (!eng::Data::TryParse(bagEntry.AsString(), items) || !items.IsArray()) {
            eng::Log::Warn("save", "bag entry is not a list of items; bag left empty");
            // Text that parses to something other than a list would still sit in items, so it is
            // cleared.
            items = eng::Data();
        }
    } else if (!bagEntry.IsNull() && !bagEntry.IsString()) {
        eng::Log::Warn("save", "bag entry is not text; bag left empty");
    }

    for (const eng::Data& entry : items.IsArray() ? items.Elements() : std::vector<eng::Data>{}) {
        EquipmentItemPtr item = EquipmentItem::FromTable(entry);
        if (!item) continue;
        // The item enters the bag before its marker is judged, so a bad marker costs the slot but
        // not the item.
        data->bag.push_back(item);
        if (item->label.empty()) continue;
        EquipmentItemPtr* target = nullptr;
        // The two weapon slots need an item with an active skill; the support and extra slots need
        // one without.
        bool needsSkill = false;
        if (item->label == kMainMarker) {
            target = &data->mainWeapon;
            needsSkill = true;
        } else if (item->label == kSecondMarker) {
            target = &data->secondWeapon;
            needsSkill = true;
        } else if (item->label == kSupportMarker) {
            target = &data->supportItem;
        } else if (item->label == kExtraMarker) {
            // The saved extra item is just remembered here; PickSecondaryRecord puts it into use.
            target = &data->rememberedExtra;
        }
        // A marker on an item that cannot fill that slot, or an unknown marker, would put
        // the wrong kind of item into a battle: the item stays in the bag, unworn.
        if (!target || item->HasActiveSkill() != needsSkill) {
            eng::Log::Warn("save", "item marker '", item->label,
                           "' does not fit its item; cleared");
            item->label.clear();
            continue;
        }
        // Two items claiming one slot: the later one wears it, the earlier one goes back to
        // the bag so the next save carries one marker per slot.
        if (*target) (*target)->label.clear();
        *target = item;
    }
    // Runs after the whole bag is read, because a later item may still carry the main marker.
    data->RepairMainWeapon();
    return data;
}

void PlayerData::RepairMainWeapon() {
    // An empty bag is left alone, since InitItemList fills it with the starting items and acts on
    // an empty bag alone.
    if (mainWeapon || bag.empty()) return;
    for (const auto& item : bag) {
        // Skipping the second weapon keeps one item from filling both weapon slots.
        if (item->HasActiveSkill() && item != secondWeapon) {
            mainWeapon = item;
            break;
        }
    }
    // No spare weapon was found, so a new one of quality 1 is made; unlike a weapon found above,
    // it must also be added to the bag.
    if (!mainWeapon) {
        mainWeapon = CreateItem(1, EquipmentKind::jian);
        bag.push_back(mainWeapon);
    }
    mainWeapon->label = kMainMarker;
    eng::Log::Warn("save", "saved bag had no main weapon; one was given");
}

void PlayerData::InitItemList() {
    // Keeps a loaded bag from being given the starting items again.
    if (!bag.empty()) return;
    mainWeapon = CreateItem(1, EquipmentKind::jian);
    mainWeapon->label = kMainMarker;
    bag.push_back(mainWeapon);
    supportItem = CreateItem(1, EquipmentKind::hulu);
    supportItem->label = kSupportMarker;
    bag.push_back(supportItem);
}

EquipmentItemPtr PlayerData::CreateItem(int quality, EquipmentKind kind) {
    // Quality is limited from above alone; a low value passes through as given.
    auto item = std::make_shared<EquipmentItem>(std::min(quality, EquipmentItem::kMaxQuality));
    item->SetKind(kind);
    item->RollInitialStats();
    return item;
}

EquipmentItemPtr PlayerData::CreateRandomRecord(int quality) {
    EquipmentKind kind;
    // The special draw happens at most once while the flag stays cleared. If a second weapon is
    // already worn, the flag is left untouched and the draw covers all kinds.
    if (!secondWeapon && firstDropPending) {
        firstDropPending = false;
        kind = kFirstDropKinds[static_cast<std::size_t>(
            eng::Random::Range(0, static_cast<int>(kFirstDropKinds.size())))];
    } else {
        // The cast relies on the kinds being numbered from 0 without gaps up to kKindCount.
        kind = static_cast<EquipmentKind>(eng::Random::Range(0, EquipmentItem::kKindCount));
    }
    return CreateItem(quality, kind);
}

void PlayerData::PickSkillRecord() {
    if (secondWeapon) return;
    for (const auto& item : bag) {
        // The first fitting item in bag order wins. With a bag of main weapon, support item and
        // spare weapon, the spare is taken; without a spare the slot stays empty.
        if (item->HasActiveSkill() && item != mainWeapon) {
            secondWeapon = item;
            // The marker goes on with the slot, since loading finds the worn item by its marker.
            item->label = kSecondMarker;
            return;
        }
    }
}

void PlayerData::PickSecondaryRecord() {
    // A remembered item takes precedence, even over an extra item already set. The search below
    // runs when neither exists.
    if (rememberedExtra) extraItem = rememberedExtra;
    if (extraItem) return;
    for (const auto& item : bag) {
        // The support item also lacks an active skill, so it has to be excluded by name or it
        // could fill both slots.
        if (!item->HasActiveSkill() && item != supportItem) {
            extraItem = item;
            // Remembering the choice makes later calls return to the same item.
            rememberedExtra = item;
            item->label = kExtraMarker;
            return;
        }
    }
}

// The slots get no entries of their own; loading restores them from the items' markers.
eng::Data PlayerData::ToTable() const {
    eng::Data items = eng::Data::MakeArray();
    for (const auto& item : bag) items.push_back(item->ToTable());
    eng::Data table = eng::Data::MakeObject();
    // Stored as text, because LoadFromTable rejects a bag entry that is not a string.
    table[kBagKey] = items.Dump();
    table[kStonesKey] = spiritStones;
    table[kRecordKey] = bossRecord;
    table[kModesKey] = unlockedModes;
    return table;
}

// The result is the store's own report, so a caller that ignores it will not notice a failed save.
bool PlayerData::SaveRecords() const {
    return DataFileStore::GetInstance().SaveTable(ToTable());
}
