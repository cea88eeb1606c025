/*
 * Rolls, sums, describes and stores equipment items. A new item picks distinct stats, gives each a
 * base amount, then spends a quality-based point budget on them in random steps; a later re-roll
 * repeats the spending on the same picks. StatField maps a stat number to its field, so rolling,
 * summing, text and saving can all loop over the rollable range. Loading reads the quality before
 * it sets the kind, because the level description depends on it. Describers are looked up in two
 * shared tables, which code elsewhere fills.
 */
#include "core/equipment_item.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "core/game_util.hpp"
#include "core/text_table.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace {

// A loaded stat above this is a damaged or edited save; the best roll is far below it.
constexpr std::int64_t kStatCap = 1000000;

// Fixed data of one kind. The name is also the tail of the text keys and of the sprite path, so
// renaming it changes those lookups. showsSkillName is separate from HasActiveSkill: fu has an
// active skill but fills in no skill name.
struct KindInfo {
    const char* name;
    int iconIndex;
    bool showsSkillName;
};
// Indexed by the EquipmentKind number, so the rows must stay in enum order. iconIndex follows its
// own order: hulu is kind 1 but picture 5.
constexpr std::array<KindInfo, EquipmentItem::kKindCount> kKinds = {{
    {"jian", 0, true},
    {"hulu", 5, false},
    {"chui", 2, true},
    {"fu", 1, false},
    {"shan", 3, true},
    {"dun", 4, true},
    {"ping", 7, false},
    {"ding", 8, false},
    {"zhang", 9, false},
    {"jing", 6, false},
}};

// Stat text order, with each stat's name as callers pass it to the translator and whether
// the value is a per-cent.
struct StatLine {
    StatKind stat;
    const char* name;
    bool percent;
};
// A stat missing here would still count and be saved but would not show in the text. Flat and
// per-cent forms share a label, so the % sign is what tells them apart.
constexpr std::array<StatLine, 18> kStatLines = {{
    {StatKind::hdd, "护盾", false},
    {StatKind::maxHpD, "气血", false},
    {StatKind::maxHp, "气血", true},
    {StatKind::atkD, "攻击", false},
    {StatKind::atk, "攻击", true},
    {StatKind::nlD, "内力", false},
    {StatKind::nl, "内力", true},
    {StatKind::wc, "外功穿透", false},
    {StatKind::fc, "内功穿透", false},
    {StatKind::spdD, "攻速", false},
    {StatKind::spd, "攻速", true},
    {StatKind::defD, "外防", false},
    {StatKind::def, "外防", true},
    {StatKind::defFD, "内防", false},
    {StatKind::defF, "内防", true},
    {StatKind::crt, "暴击", true},
    {StatKind::crtS, "暴伤", true},
    {StatKind::eva, "闪避", true},
}};

// Table keys of the stats that have a field, by StatKind number.
constexpr std::array<const char*, 22> kStatKeys = {
    "",    "",    "",     "",       "maxHp", "hdd",  "atk",   "def",  "defF", "spd", "nl",
    "crt", "eva", "crtS", "maxHpD", "atkD",  "defD", "defFD", "spdD", "nlD",  "wc",  "fc",
};

// These keys are part of the save format: after a rename, entries in existing saves would read as
// missing and fall back to their defaults.
constexpr const char* kKindKey = "kind";
constexpr const char* kPointsKey = "points";
constexpr const char* kLevelKey = "level";
constexpr const char* kQualityKey = "quality";
constexpr const char* kLabelKey = "label";
constexpr const char* kExtraStatKey = "extraStat";
constexpr const char* kRolledKey = "rolled";

// Set for now (tests) and registered at start-up; the first goes before the second.
std::map<EquipmentKind, EquipmentItem::LevelDescriber>& Describers() {
    static std::map<EquipmentKind, EquipmentItem::LevelDescriber> describers;
    return describers;
}

// A function-local table exists as soon as the first static registrar asks for it, whatever order
// the source files initialise in. It is also built before that registrar's constructor ends, so it
// outlives the registrar, whose destructor still uses it.
std::map<EquipmentKind, EquipmentItem::LevelDescriber>& RegisteredDescribers() {
    static std::map<EquipmentKind, EquipmentItem::LevelDescriber> describers;
    return describers;
}

// Both bounds must fit in an int, with lo not above hi; the cast then loses nothing.
int ClampToInt(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return static_cast<int>(std::clamp(v, lo, hi));
}

// Replaces the first {0} only; a format without one comes back unchanged and the text is lost.
std::string Fill(std::string_view format, const std::string& text) {
    std::string out(format);
    auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, text);
    return out;
}

}  // namespace

// The quality is stored unchecked. One outside 1 to 4 gets the budget of quality 1.
EquipmentItem::EquipmentItem(int q) : points(Budget(q)), quality(q) {}

int EquipmentItem::Budget(int q) {
    switch (q) {
        case 2:
            return 16;
        case 3:
            return 22;
        case 4:
            return 30;
        default:
            return 10;
    }
}

// Amount a stat gets for being picked, before any points are spent. At quality 2 that is 25 for
// hdd, 60 for maxHpD, 7 for atkD and 3 for atk. Kinds that are not stats give 0.
int EquipmentItem::BaseOnPick(StatKind s, int q) {
    switch (s) {
        case StatKind::hdd:
            return 5 * q + 15;
        case StatKind::maxHpD:
            return 10 * q + 40;
        case StatKind::crtS:
        case StatKind::atkD:
        case StatKind::defD:
        case StatKind::defFD:
        case StatKind::nlD:
        case StatKind::wc:
        case StatKind::fc:
        case StatKind::spdD:
            return 2 * q + 3;
        default:
            return IsRollable(s) ? q + 1 : 0;
    }
}

// Amount one spent point buys: a step of 2 points adds 20 to hdd, 6 to atkD, 4 to spdD or 2 to
// atk. BuildStatText uses the same numbers for its colour limits, so a change here moves those
// too.
int EquipmentItem::PointValue(StatKind s) {
    switch (s) {
        case StatKind::hdd:
            return 10;
        case StatKind::maxHpD:
            return 20;
        case StatKind::crtS:
        case StatKind::atkD:
        case StatKind::defD:
        case StatKind::defFD:
        case StatKind::nlD:
        case StatKind::wc:
        case StatKind::fc:
            return 3;
        case StatKind::spdD:
            return 2;
        default:
            return IsRollable(s) ? 1 : 0;
    }
}

bool EquipmentItem::IsRollable(StatKind s) {
    int n = static_cast<int>(s);
    return n >= kFirstRollable && n <= kLastRollable;
}

bool EquipmentItem::IsKnownKind(EquipmentKind k) {
    int n = static_cast<int>(k);
    return n >= 0 && n < kKindCount;
}

// The one place that ties a stat number to its field. A new stat needs a case here, or GetStat
// reads 0, AddStat does nothing and the stat drops out of sums and saves.
int* EquipmentItem::StatField(StatKind s) {
    switch (s) {
        case StatKind::maxHp:
            return &maxHp;
        case StatKind::hdd:
            return &hdd;
        case StatKind::atk:
            return &atk;
        case StatKind::def:
            return &def;
        case StatKind::defF:
            return &defF;
        case StatKind::spd:
            return &spd;
        case StatKind::nl:
            return &nl;
        case StatKind::crt:
            return &crt;
        case StatKind::eva:
            return &eva;
        case StatKind::crtS:
            return &crtS;
        case StatKind::maxHpD:
            return &maxHpD;
        case StatKind::atkD:
            return &atkD;
        case StatKind::defD:
            return &defD;
        case StatKind::defFD:
            return &defFD;
        case StatKind::spdD:
            return &spdD;
        case StatKind::nlD:
            return &nlD;
        case StatKind::wc:
            return &wc;
        case StatKind::fc:
            return &fc;
        default:
            return nullptr;
    }
}

int EquipmentItem::GetStat(StatKind s) const {
    // The cast only lets a const method share StatField; the field is read, not written.
    const int* f = const_cast<EquipmentItem*>(this)->StatField(s);
    return f ? *f : 0;
}

void EquipmentItem::AddStat(StatKind s, int amount) {
    if (int* f = StatField(s)) {
        // Summed totals of several items must not wrap around.
        std::int64_t v = static_cast<std::int64_t>(*f) + amount;
        *f = ClampToInt(v, 0, std::numeric_limits<int>::max());
    }
}

void EquipmentItem::SetKind(EquipmentKind k) {
    kind = k;
    // Must stay ahead of the table access below, since an unknown number would index outside
    // kKinds.
    if (!IsKnownKind(k)) return;
    const KindInfo& info = kKinds[static_cast<std::size_t>(k)];
    std::string name = info.name;
    displayName = TextTable::GetText("item_name_" + name);
    icon = "items/" + name;
    iconIndex = info.iconIndex;
    if (info.showsSkillName) skillName = TextTable::GetText("item_skill_" + name);
    // The first non-empty describer wins, so one set for now hides the registered one. With
    // neither, levelText keeps its earlier value. The text is built from the quality at this
    // moment and does not follow later changes to it.
    for (auto* table : {&Describers(), &RegisteredDescribers()})
        if (auto it = table->find(k); it != table->end() && it->second) {
            levelText = it->second(quality);
            return;
        }
}

void EquipmentItem::SetLevelDescriber(EquipmentKind k, LevelDescriber describer) {
    Describers()[k] = std::move(describer);
}

void EquipmentItem::ClearLevelDescribers() {
    Describers().clear();
}

EquipmentItem::LevelDescriberRegistrar::LevelDescriberRegistrar(EquipmentKind k,
                                                                LevelDescriber describer)
    : kind_(k) {
    auto& table = RegisteredDescribers();
    // Keeps the describer being replaced so that the destructor can put it back. Nested registrars
    // of one kind therefore have to go away in reverse order of creation.
    if (auto it = table.find(k); it != table.end()) previous_ = std::move(it->second);
    table[k] = std::move(describer);
}

EquipmentItem::LevelDescriberRegistrar::~LevelDescriberRegistrar() {
    auto& table = RegisteredDescribers();
    if (previous_)
        table[kind_] = std::move(previous_);
    else
        table.erase(kind_);
}

// Refills the whole budget on each pick, so picking costs no points and spending must wait until
// the last pick is done.
void EquipmentItem::PickBase(StatKind s) {
    points = Budget(quality);
    AddStat(s, BaseOnPick(s, quality));
}

// Needs at least one picked stat, as it draws an index into rolledKinds.
void EquipmentItem::SpendOneStep() {
    StatKind s = rolledKinds[static_cast<std::size_t>(
        eng::Random::Range(0, static_cast<int>(rolledKinds.size())))];
    // Draws 1 to 3 points and grants them in full even when fewer are left. With 1 point left and
    // a draw of 3, points ends at -2, which is why the spending loops test for more than 0.
    int n = eng::Random::Range(1, 4);
    AddStat(s, n * PointValue(s));
    points -= n;
}

// Expects an item with no picks yet, because it appends to rolledKinds and adds onto the current
// fields. A quality 2 item picks 4 stats, then spends 16 points among them.
void EquipmentItem::RollInitialStats() {
    std::vector<StatKind> candidates;
    for (int n = kFirstRollable; n <= kLastRollable; ++n) {
        candidates.push_back(static_cast<StatKind>(n));
    }
    // Odd qualities from old or edited data still pick at least one stat and never more
    // than there are.
    int picks = std::clamp(quality + 2, 1, static_cast<int>(candidates.size()));
    for (int i = 0; i < picks; ++i) {
        auto at = candidates.begin() + eng::Random::Range(0, static_cast<int>(candidates.size()));
        StatKind s = *at;
        // Removing the drawn stat from the candidates is what keeps the picks distinct.
        candidates.erase(at);
        PickBase(s);
        rolledKinds.push_back(s);
    }
    while (points > 0) SpendOneStep();
}

void EquipmentItem::RollStats() {
    // Nothing was ever picked, so there is nothing to re-roll and nothing to spend on.
    if (rolledKinds.empty()) return;
    points = Budget(quality);
    for (StatKind s : rolledKinds) {
        // Clears the old roll first; PickBase adds to the field, so without this each re-roll
        // would pile onto the last.
        if (int* f = StatField(s)) *f = 0;
        PickBase(s);
    }
    while (points > 0) SpendOneStep();
}

// Sums the stat fields and extraStat. Kind, quality, points and picked stats of this item stay as
// they were.
void EquipmentItem::AddStatsFrom(const std::vector<const EquipmentItem*>& items) {
    for (const EquipmentItem* other : items) {
        if (!other) continue;
        for (int n = kFirstRollable; n <= kLastRollable; ++n) {
            auto s = static_cast<StatKind>(n);
            if (int v = other->GetStat(s); v > 0) AddStat(s, v);
        }
        // extraStat has no StatKind number, so the loop above cannot reach it and it needs its own
        // overflow-proof sum.
        if (other->extraStat > 0) {
            std::int64_t v = static_cast<std::int64_t>(extraStat) + other->extraStat;
            extraStat = ClampToInt(v, 0, std::numeric_limits<int>::max());
        }
    }
}

void EquipmentItem::AddStatsFrom(const std::vector<EquipmentItemPtr>& items) {
    std::vector<const EquipmentItem*> raw;
    raw.reserve(items.size());
    // Borrowed pointers are enough, since the caller's list keeps the items alive during the call.
    // Null entries pass through and are skipped by the other overload.
    for (const auto& p : items) raw.push_back(p.get());
    AddStatsFrom(raw);
}

bool EquipmentItem::HasActiveSkill() const {
    switch (kind) {
        case EquipmentKind::jian:
        case EquipmentKind::chui:
        case EquipmentKind::fu:
        case EquipmentKind::shan:
        case EquipmentKind::dun:
            return true;
        default:
            return false;
    }
}

eng::Color EquipmentItem::GetQualityColor() const {
    switch (quality) {
        case 1:
            return GameUtil::ColorFromBytes(93, 255, 121, 1.0f);
        case 2:
            return GameUtil::ColorFromBytes(74, 186, 255, 1.0f);
        case 3:
            return GameUtil::ColorFromBytes(255, 148, 255, 1.0f);
        case 4:
            return GameUtil::ColorFromBytes(255, 183, 73, 1.0f);
        default:
            return eng::Color::White();
    }
}

std::string EquipmentItem::BuildStatText() {
    // Qualities 1 and 2 leave the shares as they are, 0.4 and 0.6 unless something changed them.
    if (quality == 3) {
        midShare = 0.35f;
        highShare = 0.5f;
    } else if (quality >= 4) {
        midShare = 0.3f;
        highShare = 0.45f;
    }
    const float budget = static_cast<float>(Budget(quality));
    std::string text;
    auto addLine = [&text](const std::string& line) {
        if (!text.empty()) text += "\n";
        text += line;
    };
    for (const StatLine& entry : kStatLines) {
        int v = GetStat(entry.stat);
        if (v <= 0) continue;
        std::string line = std::string(kNamePrefix) + TextTable::Translate(entry.name) +
                           kNameSuffix + std::to_string(v) + (entry.percent ? "%" : "");
        const float p = static_cast<float>(PointValue(entry.stat));
        const float b = static_cast<float>(BaseOnPick(entry.stat, quality));
        const float value = static_cast<float>(v);
        // The limit is the base amount plus what a share of the budget would buy. For atk at
        // quality 1 (budget 10, 1 per point, base 2) the limits are 6 and 8: 5 stays plain, 7 gets
        // the middle colour and 9 the high one. The high limit is tested first because such a
        // value passes the middle one too.
        if (value > budget * highShare * p + b) {
            line = Fill(kHighColorFormat, line);
        } else if (value > budget * midShare * p + b) {
            line = Fill(kMidColorFormat, line);
        }
        addLine(line);
    }
    if (extraStat > 0) {
        addLine(std::string(kNamePrefix) + TextTable::GetText("item_stat_extra") + kNameSuffix +
                std::to_string(extraStat));
    }
    if (text.empty()) text = TextTable::GetText("item_stats_empty");
    return text;
}

// Leaves out zero and empty entries to match the defaults FromTable fills in. Points of -1 or -2
// are left out as well and load as 0, which makes no difference to the spending loops. The kind is
// written even when it is 0.
eng::Data EquipmentItem::ToTable() const {
    eng::Data t = eng::Data::MakeObject();
    t[kKindKey] = static_cast<int>(kind);
    if (points > 0) t[kPointsKey] = points;
    if (level > 0) t[kLevelKey] = level;
    if (quality > 0) t[kQualityKey] = quality;
    for (int n = kFirstRollable; n <= kLastRollable; ++n) {
        if (int v = GetStat(static_cast<StatKind>(n)); v > 0) {
            t[kStatKeys[static_cast<std::size_t>(n)]] = v;
        }
    }
    if (extraStat > 0) t[kExtraStatKey] = extraStat;
    if (!label.empty()) t[kLabelKey] = label;
    if (!rolledKinds.empty()) {
        std::string picked;
        // Joins the stat numbers in pick order: maxHp, atk and maxHpD give "4_6_14".
        for (StatKind s : rolledKinds) {
            if (!picked.empty()) picked += "_";
            picked += std::to_string(static_cast<int>(s));
        }
        t[kRolledKey] = picked;
    }
    return t;
}

// Fractions are cut toward zero, so 2.9 reads as 2. Text must be a whole number from end to end:
// "12" is accepted, while "12a" and an empty text are not.
bool EquipmentItem::ReadWhole(const eng::Data& v, std::int64_t& out) {
    if (v.IsNumber()) {
        if (v.IsInteger()) {
            out = v.AsInt64();
            return true;
        }
        double d = v.AsNumber();
        if (!std::isfinite(d)) return false;
        // Far outside any field's range; the caller clamps, so saturate here.
        d = std::clamp(d, -9.0e18, 9.0e18);
        out = static_cast<std::int64_t>(std::trunc(d));
        return true;
    }
    if (!v.IsString()) return false;
    const std::string& s = v.AsString();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, out);
    // On overflow std::from_chars leaves the output untouched, so the nearest limit is stored by
    // sign. The caller then clamps a huge number instead of treating it as malformed.
    if (ec == std::errc::result_out_of_range) {
        out = (first != last && *first == '-') ? std::numeric_limits<std::int64_t>::min()
                                               : std::numeric_limits<std::int64_t>::max();
        return end == last;
    }
    return ec == std::errc() && end == last && first != last;
}

EquipmentItemPtr EquipmentItem::FromTable(const eng::Data& table) {
    if (table.IsNull()) return nullptr;
    if (!table.IsObject()) {
        eng::Log::Warn("save", "an item entry is not a key table; dropped");
        return nullptr;
    }
    auto item = std::make_shared<EquipmentItem>();
    // Reads one whole-number entry: missing keeps the fallback, malformed keeps it too with
    // a warning, and the value is clamped into the field's range.
    auto read = [&table](const char* key, int fallback, std::int64_t lo, std::int64_t hi) {
        const eng::Data& v = table[key];
        if (v.IsNull()) return fallback;
        std::int64_t n = 0;
        if (!ReadWhole(v, n)) {
            eng::Log::Warn("save", "item entry '", key, "' is not a number; kept ", fallback);
            return fallback;
        }
        if (n < lo || n > hi) {
            int clamped = ClampToInt(n, lo, hi);
            eng::Log::Warn("save", "item entry '", key, "' = ", n, " out of range; clamped to ",
                           clamped);
            return clamped;
        }
        return static_cast<int>(n);
    };
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    // -2 is the lowest a roll can leave behind, and 30, the budget of the best quality, is the
    // most an item can hold.
    item->points = read(kPointsKey, 0, -2, Budget(kMaxQuality));
    item->level = read(kLevelKey, 1, 1, kIntMax);
    item->quality = read(kQualityKey, 1, 1, kMaxQuality);
    item->wc = read("wc", 0, 0, kStatCap);
    item->fc = read("fc", 0, 0, kStatCap);

    // The full int range lets an unfamiliar kind number through unchanged, so ToTable writes the
    // same number back and the item is not turned into another kind.
    int kindNumber = read(kKindKey, 0, std::numeric_limits<int>::min(), kIntMax);
    auto k = static_cast<EquipmentKind>(kindNumber);
    if (!IsKnownKind(k)) {
        eng::Log::Warn("save", "item of unknown kind ", kindNumber, " kept as it is");
    }
    // Must follow the quality read above, because SetKind builds the level description from it.
    item->SetKind(k);

    for (int n = kFirstRollable; n <= kLastRollable; ++n) {
        auto s = static_cast<StatKind>(n);
        // These two were read above.
        if (s == StatKind::wc || s == StatKind::fc) continue;
        if (int* f = item->StatField(s))
            *f = read(kStatKeys[static_cast<std::size_t>(n)], 0, 0, kStatCap);
    }
    item->extraStat = read(kExtraStatKey, 0, 0, kStatCap);

    if (const eng::Data& l = table[kLabelKey]; l.IsString()) {
        item->label = l.AsString();
    } else if (!l.IsNull()) {
        eng::Log::Warn("save", "item label is not text; dropped");
    }

    const eng::Data& picked = table[kRolledKey];
    std::string pickedText;
    if (picked.IsString()) {
        pickedText = picked.AsString();
    } else if (picked.IsInteger()) {
        // A single pick may be stored as a plain number: 7 is treated like the text "7".
        pickedText = std::to_string(picked.AsInt64());
    } else if (!picked.IsNull()) {
        eng::Log::Warn("save", "picked stats of an item are not text; dropped");
    }
    std::string_view rest = pickedText;
    while (!rest.empty()) {
        auto cut = rest.find('_');
        std::string part(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        std::int64_t n = 0;
        // Each part is checked alone, so one bad part costs only itself: "4_x_99_4" keeps a single
        // 4.
        bool ok = ReadWhole(eng::Data(part), n) && n >= kFirstRollable && n <= kLastRollable;
        auto s = static_cast<StatKind>(ok ? n : 0);
        // A repeated stat would be drawn more often than the others in SpendOneStep, so the second
        // copy is dropped. If no pick survives, RollStats leaves the item alone.
        if (!ok || std::find(item->rolledKinds.begin(), item->rolledKinds.end(), s) !=
                       item->rolledKinds.end()) {
            eng::Log::Warn("save", "bad picked stat '", part, "' dropped");
            continue;
        }
        item->rolledKinds.push_back(s);
    }
    return item;
}
