#pragma once
// One piece of the player's equipment: a kind, a quality 1 to 4 and stats rolled from a
// point budget. The same record also serves as a unit's equipment totals: the hub sums the
// worn items into one fresh item, and the unit's attributes read the sums from it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

namespace eng {
class Object;
}

// The kind of an item, and the kind of weapon it puts into a unit's hand.
enum class EquipmentKind { jian, hulu, chui, fu, shan, dun, ping, ding, zhang, jing };

// An item's attributes. 0 to 3 are not stats and are never rolled; maxHp (4) to fc (21)
// are the 18 rollable stats. The numbers are written into saves, so never reorder.
enum class StatKind {
    id,
    type,
    pj,
    dzCount,
    maxHp,
    hdd,
    atk,
    def,
    defF,
    spd,
    nl,
    crt,
    eva,
    crtS,
    maxHpD,
    atkD,
    defD,
    defFD,
    spdD,
    nlD,
    wc,
    fc,
};

class EquipmentItem;
using EquipmentItemPtr = std::shared_ptr<EquipmentItem>;

class EquipmentItem {
  public:
    static constexpr int kKindCount = 10;
    static constexpr int kFirstRollable = static_cast<int>(StatKind::maxHp);
    static constexpr int kLastRollable = static_cast<int>(StatKind::fc);
    static constexpr int kMaxQuality = 4;

    int points = 10;    // stat points not yet spent (may end at -1 or -2 after a roll)
    int level = 1;      // level shown beside the level description
    int quality = 1;    // 1 to 4
    std::string label;  // slot marker of a worn item in the bag; empty for other items
    // Per-cent stats.
    int maxHp = 0;
    int atk = 0;
    int def = 0;
    int defF = 0;
    int spd = 0;
    int nl = 0;
    eng::Handle<eng::Object> slot;  // the item's cell in the hub's grid; never saved
    // Flat stats (hdd is the shield capacity).
    int maxHpD = 0;
    int hdd = 0;
    int atkD = 0;
    int defD = 0;
    int defFD = 0;
    int spdD = 0;
    int nlD = 0;
    // Critical rate, critical damage and dodge, in per cent.
    int crt = 0;
    int crtS = 0;
    int eva = 0;
    int extraStat = 0;  // summed, saved and shown last; no roll raises it
    EquipmentKind kind = EquipmentKind::jian;
    std::string levelText;    // level description of the kind, set by SetKind
    std::string icon;         // sprite name of the kind's picture ("items/<kind>"), set by SetKind
    int iconIndex = -1;       // the kind's index into the hub's weapon picture list
    std::string displayName;  // the kind's name in the current language
    // External and inner penetration.
    int wc = 0;
    int fc = 0;
    std::string skillName;              // the kind's active skill name, for kinds that show one
    std::vector<StatKind> rolledKinds;  // the stats picked for this item, in pick order
    float midShare = 0.4f;   // budget share above which a stat shows in the middle colour
    float highShare = 0.6f;  // budget share above which a stat shows in the high colour

    EquipmentItem() = default;
    explicit EquipmentItem(int quality);

    // Stores the kind; for the ten known kinds also fills the name, picture, skill name and
    // level description. Any other value changes only `kind`.
    void SetKind(EquipmentKind k);
    // Picks quality + 2 distinct stats (1 to 18) and spends the budget on them.
    void RollInitialStats();
    // Re-rolls the picked stats with a fresh budget; other stats keep their values. An item
    // with no picked stats is left alone.
    void RollStats();
    // Adds every positive stat of every item (null entries skipped) into this item.
    void AddStatsFrom(const std::vector<const EquipmentItem*>& items);
    void AddStatsFrom(const std::vector<EquipmentItemPtr>& items);
    bool HasActiveSkill() const;
    eng::Color GetQualityColor() const;
    // The multi-line stat text, coloured by how much of the budget each stat received.
    // Better qualities lower the colour shares first, so this stores them on the item.
    std::string BuildStatText();
    // A stat's name label and the two colour formats of the stat text.
    static constexpr const char* kNamePrefix = "";
    static constexpr const char* kNameSuffix = " +";
    static constexpr const char* kMidColorFormat = "<color=#4ABAFF>{0}</color>";
    static constexpr const char* kHighColorFormat = "<color=#FFB749>{0}</color>";
    // The item as a key table for the save file, and back. FromTable of a null table is null.
    eng::Data ToTable() const;
    static EquipmentItemPtr FromTable(const eng::Data& table);

    // A stat field by its kind; 0 for the non-stat kinds (id, type, pj, dzCount).
    int GetStat(StatKind s) const;
    // Adds a signed amount to a stat, never letting it go below 0.
    void AddStat(StatKind s, int amount);

    // Roll constants.
    static int Budget(int quality);                  // 10, 16, 22, 30 for qualities 1..4
    static int BaseOnPick(StatKind s, int quality);  // B(q)
    static int PointValue(StatKind s);               // amount per point P
    static bool IsRollable(StatKind s);
    static bool IsKnownKind(EquipmentKind k);
    // Reads a whole number written as a JSON number or as its text; false when malformed.
    static bool ReadWhole(const eng::Data& v, std::int64_t& out);

    // The level description of a kind comes from the skill or weapon that kind stands for;
    // those live in other parts of the game, so they register a describer here. Called with
    // the item's quality as the level.
    using LevelDescriber = std::function<std::string(int level)>;
    // A describer set for now (tests): it goes before the registered one of the kind.
    static void SetLevelDescriber(EquipmentKind k, LevelDescriber describer);
    // Drops the describers set with SetLevelDescriber; the registered ones stay.
    static void ClearLevelDescribers();

    // Registers the describer of a kind for the whole run: a static registrar in the file of
    // the skill or weapon that describes the kind (JIANGHU_LEVEL_DESCRIBER). Going away, it
    // puts back the describer it replaced.
    class LevelDescriberRegistrar {
      public:
        LevelDescriberRegistrar(EquipmentKind k, LevelDescriber describer);
        ~LevelDescriberRegistrar();
        LevelDescriberRegistrar(const LevelDescriberRegistrar&) = delete;
        LevelDescriberRegistrar& operator=(const LevelDescriberRegistrar&) = delete;

      private:
        EquipmentKind kind_;
        LevelDescriber previous_;
    };

  private:
    int* StatField(StatKind s);
    void PickBase(StatKind s);  // resets the budget and adds B(q) to the stat
    void SpendOneStep();
};

// Registers a level describer for an equipment kind at start-up, for example
//   JIANGHU_LEVEL_DESCRIBER(ding, [](int level) { return WeaponBGD::GetDescription(level); });
#define JIANGHU_LEVEL_DESCRIBER(kind, describer)                                              \
    static const EquipmentItem::LevelDescriberRegistrar jianghu_level_describer_##kind(     \
        EquipmentKind::kind, describer)
