/*
 * Turns the unit table into ready unit records. The constructor reads and checks the whole table
 * into entries_, and CreateUnitAttributes later maps a unit's name to its entry, fills a new
 * record and builds its skills. Skill classes are kept apart from the entries, in a static table
 * of names and makers, so a maker can be replaced without reading the data again. Faults in the
 * data throw while the table is read; a class that has no maker throws only when a unit needs it.
 */
#include "skills/config_factory.hpp"

#include <stdexcept>
#include <utility>

#include "core/player_data.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "effects/passive/attach_effect_trait.hpp"
#include "effects/passive/blast_on_death_trait.hpp"
#include "effects/passive/poison_trait.hpp"
#include "effects/passive/stat_growth_trait.hpp"
#include "effects/passive/status_skill_trait.hpp"
#include "effects/passive/status_state_trait.hpp"
#include "effects/passive/swelling_blast_trait.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "skills/active/guard_regen_skill.hpp"
#include "skills/active/laser_skill.hpp"
#include "skills/active/leap_slam_skill.hpp"
#include "skills/active/lightning_lift_skill.hpp"
#include "skills/active/poison_lob_skill.hpp"
#include "skills/active/skill_dash_strike.hpp"
#include "skills/active/skill_horn_blast.hpp"
#include "skills/active/skill_leap_strike.hpp"
#include "skills/active/skill_orb_volley.hpp"
#include "skills/active/skill_pounce.hpp"
#include "skills/active/skill_stun_blast.hpp"
#include "skills/active/skill_stun_pulse.hpp"
#include "skills/active/skill_wind_gust.hpp"
#include "skills/active/swallow_skill.hpp"
#include "skills/active/traction_grab_skill.hpp"
#include "skills/skill.hpp"

namespace {

// One slot behind a function, created on first use, so that GetInstance and ResetInstance work on
// the same pointer.
std::unique_ptr<ConfigFactory>& Slot() {
    static std::unique_ptr<ConfigFactory> slot;
    return slot;
}

const char* const kTable = "unit_configs";

// The position of the matching name becomes the enum's value: for the categories "Boss" is third
// and gives value 2. Each list of names must therefore follow its enum's order without gaps. An
// unknown name throws, naming the unit and the field.
template <class E, std::size_t N>
E EnumByName(const eng::Data& v, const char* const (&names)[N], const std::string& unit,
             const char* field) {
    const std::string& s = v.AsString();
    for (std::size_t i = 0; i < N; ++i)
        if (s == names[i]) return static_cast<E>(i);
    throw std::runtime_error(std::string("data/") + kTable + ".json: unit '" + unit + "' has " +
                             field + " '" + s + "', which is no known value");
}

// A whole number of the table from 0 to a million: stats beyond that are broken data and would
// overflow the fight's integer arithmetic.
int Count(const eng::Data& v, const std::string& unit, const std::string& field) {
    // Anything but a number becomes -1 and so fails the range test below. That test is written as
    // a negation so that a NaN, which fails every comparison, is refused as well.
    double n = v.IsNumber() ? v.AsNumber() : -1;
    if (!(n >= 0 && n <= 1e6))
        throw std::runtime_error(std::string("data/") + kTable + ".json: unit '" + unit + "' has " +
                                 field + " " + v.Dump() + ", not a whole number from 0 to 1000000");
    return static_cast<int>(n);
}

// These lists are matched by position in EnumByName: moving a name or putting one in the middle
// changes what existing data means.
const char* const kCategories[] = {"Normal", "Build", "Boss", "Guard", "Human",
                                   "Animal", "Rock",  "Iron", "Other", "Tactical"};
const char* const kStyles[] = {"Normal", "Bounce", "Pierce", "WaiGong", "NeiGong", "HunHe"};
const char* const kRewardKinds[] = {"Exp", "LingShi"};
const char* const kWeaponKinds[] = {"none", "bj",    "bjsh", "xx", "shjm", "dao",
                                    "jian", "qiang", "qt",   "st", "gong"};

// The name is only a view, so it must refer to text that lives as long as the table; the rows use
// string literals.
struct SkillClass {
    std::string_view name;
    // Empty while the class is not available yet.
    ConfigFactory::SkillMaker make;
};

// Each call of the maker builds a new object, so no two units share a skill or its state.
template <class T>
ConfigFactory::SkillMaker Maker() {
    return [] { return std::make_shared<T>(); };
}

// Every class a configuration may name: the roster's skills, then the spare ones no entry uses
// yet. A class still to come is named with no maker, so asking for it says what is missing.
std::vector<SkillClass>& SkillClasses() {
    // The table is handed out for change, since ReplaceSkillMaker writes to its rows. It belongs
    // to this function and not to the factory, so a replaced maker stays in place after
    // ResetInstance.
    static std::vector<SkillClass> table = {
        {"SkillLeapStrike", Maker<SkillLeapStrike>()},
        {"SwellingBlastTrait", Maker<SwellingBlastTrait>()},
        {"BlastOnDeathTrait", Maker<BlastOnDeathTrait>()},
        {"StatusStateTrait", Maker<StatusStateTrait>()},
        {"PoisonTrait", Maker<PoisonTrait>()},
        {"AttachEffectTrait", Maker<AttachEffectTrait>()},
        {"StatGrowthTrait", Maker<StatGrowthTrait>()},
        {"GuardRegenSkill", Maker<GuardRegenSkill>()},
        {"StatusSkillTrait", Maker<StatusSkillTrait>()},
        {"SkillStunBlast", Maker<SkillStunBlast>()},
        {"LeapSlamSkill", Maker<LeapSlamSkill>()},
        {"SkillDashStrike", Maker<SkillDashStrike>()},
        {"SkillOrbVolley", Maker<SkillOrbVolley>()},
        {"TractionGrabSkill", Maker<TractionGrabSkill>()},
        {"SkillStunPulse", Maker<SkillStunPulse>()},
        {"LightningLiftSkill", Maker<LightningLiftSkill>()},
        {"PoisonLobSkill", Maker<PoisonLobSkill>()},
        {"LaserSkill", Maker<LaserSkill>()},
        {"SwallowSkill", Maker<SwallowSkill>()},
        {"SkillWindGust", Maker<SkillWindGust>()},
        {"SkillPounce", Maker<SkillPounce>()},
        {"SkillHornBlast", Maker<SkillHornBlast>()},
    };
    return table;
}

// Null for an unlisted name. The pointer leads into the static table, whose rows are neither added
// nor removed, so it stays good.
SkillClass* FindSkillClass(std::string_view name) {
    for (SkillClass& c : SkillClasses())
        if (c.name == name) return &c;
    return nullptr;
}

// The part of `text` split at '_' at the position, or "" when it has fewer parts.
std::string_view Part(std::string_view text, std::size_t position) {
    // Each round drops one part and its '_'. For "a_b_c", position 0 gives "a", 2 gives "c" and 3
    // gives "". The result is a view into the caller's text and must not outlive it.
    for (std::size_t i = 0; i < position; ++i) {
        std::size_t cut = text.find('_');
        if (cut == std::string_view::npos) return {};
        text.remove_prefix(cut + 1);
    }
    return text.substr(0, text.find('_'));
}

}  // namespace

ConfigFactory& ConfigFactory::GetInstance() {
    auto& slot = Slot();
    // If the constructor throws, the slot stays empty and the next call reads the table again.
    if (!slot) slot.reset(new ConfigFactory());
    return *slot;
}

// References and entry pointers taken from the old factory are dead after this; the next
// GetInstance reads the table afresh. Records already created live on, since they are held by
// their own shared pointers.
void ConfigFactory::ResetInstance() {
    Slot().reset();
}

ConfigFactory::ConfigFactory() {
    eng::Data table = eng::Assets::ReadData("data", kTable, "ConfigFactory");
    // Fields a unit leaves out keep the defaults of Entry. One bad field throws out of the
    // constructor, so there is never a factory with half a table.
    for (const auto& [key, v] : table["units"].Members()) {
        Entry e;
        if (v.Has("category")) {
            // Noted separately, so that a unit without a category keeps the one its new record
            // starts with.
            e.hasCategory = true;
            e.category = EnumByName<UnitCategory>(v["category"], kCategories, key, "category");
        }
        if (v.Has("style"))
            e.damageStyle = EnumByName<DamageStyle>(v["style"], kStyles, key, "style");
        if (v.Has("rewardKind"))
            e.rewardKind = EnumByName<RewardKind>(v["rewardKind"], kRewardKinds, key, "rewardKind");
        if (v.Has("portrait")) e.portrait = Count(v["portrait"], key, "portrait");
        if (v.Has("reward")) e.killReward = Count(v["reward"], key, "reward");
        if (v.Has("stability")) e.stability = Count(v["stability"], key, "stability");
        const eng::Data& stats = v["stats"];
        // Checked before the loop, which reads exactly the indices 0 to 6.
        if (stats.size() != 7)
            throw std::runtime_error(std::string("data/") + kTable + ".json: unit '" + key +
                                     "' needs seven stats");
        for (std::size_t i = 0; i < 7; ++i)
            e.stats[i] = Count(stats[i], key, "stats[" + std::to_string(i) + "]");
        if (v.Has("scaled")) e.scaled = v["scaled"].AsBool();
        if (v.Has("crit")) e.critBonus = Count(v["crit"], key, "crit");
        if (v.Has("skills")) {
            for (const eng::Data& s : v["skills"].Elements()) {
                const eng::Data& level = s["level"];
                std::string kind = s["kind"].AsString();
                // A misspelt class is the table's fault: say so when the table is read.
                if (!FindSkillClass(kind))
                    throw std::runtime_error(std::string("data/") + kTable + ".json: unit '" +
                                             key + "' names the skill class '" + kind +
                                             "', which no configuration may give");
                // Only the text "difficulty" ties the level to the game mode; with any other value
                // the skill is built at level 1. The name is moved only now, after the error above
                // has had its chance to use it.
                e.skills.push_back(
                    {std::move(kind), level.IsString() && level.AsString() == "difficulty"});
            }
        }
        if (v.Has("shield")) e.shieldBase = Count(v["shield"], key, "shield");
        if (v.Has("weapon")) {
            // The weapon is a pair, kind first and level second.
            e.weaponKind = EnumByName<UnitWeaponKind>(v["weapon"][0], kWeaponKinds, key, "weapon");
            e.weaponLevel = Count(v["weapon"][1], key, "weapon level");
        }
        if (v.Has("title")) e.titleKey = v["title"].AsString();
        if (v.Has("description")) e.descriptionKey = v["description"].AsString();
        entries_.emplace(key, std::move(e));
    }
}

bool ConfigFactory::IsNotHumanOrAnimal(const UnitAttributes& record) {
    // Looks at bodyKind, not at the category that CreateUnitAttributes sets from the table.
    return record.bodyKind != UnitCategory::Human && record.bodyKind != UnitCategory::Animal;
}

std::string ConfigFactory::KeyOf(std::string_view name) {
    std::string_view key = name;
    // A phantom's key is its second part: "a_b_c" would give "b". A wave name's key is its third,
    // so the same text would give "c". A name with neither prefix is its own key, and one with too
    // few parts gives an empty key.
    if (name.starts_with(kPhantomPrefix)) key = Part(name, 1);
    if (key.starts_with(kWavePrefix)) key = Part(key, 2);
    return std::string(key);
}

// Null when the table has no such unit. The pointer leads into entries_, so it must not be kept
// beyond the factory's life.
const ConfigFactory::Entry* ConfigFactory::FindEntry(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::shared_ptr<UnitAttributes> ConfigFactory::CreateUnitAttributes(std::string_view name) const {
    auto record = std::make_shared<UnitAttributes>();
    // The record carries the full name it was asked for, wave prefix included, while the lookup
    // uses the shortened key. Phantoms all share one name.
    record->name = name.starts_with(kPhantomPrefix) ? std::string(kPhantomName) : std::string(name);
    const Entry* e = FindEntry(KeyOf(name));
    // An unknown unit is no error: the caller gets a record with nothing but its name filled in.
    if (!e) return record;

    // The category comes before the stats: ordinary units get a random pace with them.
    if (e->hasCategory) record->category = e->category;
    record->damageStyle = e->damageStyle;
    // 0 is a valid portrait number, so only a negative one means none. Without a template library
    // the record goes without its picture.
    if (e->portrait >= 0 && TemplateLibrary::instance)
        record->portrait = TemplateLibrary::instance->GetBossImage(e->portrait);
    record->killReward = e->killReward;
    record->killRewardKind = e->rewardKind;
    record->stability = e->stability;
    const int* s = e->stats;
    // The same seven numbers in the same order go to either call; the flag only chooses which one
    // takes them.
    if (e->scaled)
        record->SetScaledBaseStats(s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
    else
        record->SetBaseStats(s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
    if (e->critBonus) record->AddCritRateBonus(e->critBonus);
    if (e->shieldBase) record->AddShieldBase(e->shieldBase);
    if (e->weaponKind != UnitWeaponKind::none) record->SetWeapon(e->weaponKind, e->weaponLevel);
    if (!e->titleKey.empty()) record->title = TextTable::GetText(e->titleKey);
    if (!e->descriptionKey.empty()) record->description = TextTable::GetText(e->descriptionKey);
    // Gathered first and added in one call at the end. If a maker is missing, the exception drops
    // the unfinished record, so no caller sees a unit with some of its skills.
    std::vector<std::shared_ptr<Skill>> skills;
    for (const SkillEntry& entry : e->skills) {
        const SkillClass* c = FindSkillClass(entry.kind);
        // The constructor has already refused unlisted names, so what this catches in practice is
        // a listed class whose maker is empty.
        if (!c || !c->make)
            throw std::invalid_argument("skill class " + entry.kind + " of unit '" +
                                        std::string(name) + "' is not available yet");
        std::shared_ptr<Skill> skill = c->make();
        if (!skill)
            throw std::logic_error("skill class " + entry.kind + " of unit '" + std::string(name) +
                                   "': its maker built nothing");
        // gameMode 0 gives level 1 and gameMode 2 gives level 3. The mode is read when the unit is
        // created, so a later change does not reach skills already built.
        skill->SetLevel(entry.levelByDifficulty ? PlayerData::GetInstance()->gameMode + 1 : 1);
        skills.push_back(std::move(skill));
    }
    if (!skills.empty()) record->AddSkills(skills);
    return record;
}

// True also for a listed class with an empty maker, so it does not promise that the skill can be
// built.
bool ConfigFactory::IsSkillClass(std::string_view className) {
    return FindSkillClass(className) != nullptr;
}

// In table order. The views refer to the names in the static table, so they stay good after
// ResetInstance.
std::vector<std::string_view> ConfigFactory::SkillClassNames() {
    std::vector<std::string_view> names;
    for (const SkillClass& c : SkillClasses()) names.push_back(c.name);
    return names;
}

ConfigFactory::SkillMaker ConfigFactory::ReplaceSkillMaker(std::string_view className,
                                                           SkillMaker maker) {
    SkillClass* c = FindSkillClass(className);
    if (!c)
        throw std::invalid_argument("'" + std::string(className) +
                                    "' is no skill class a configuration may give");
    // Hands back the old maker so the caller can put it back later. The change reaches every unit
    // created from now on, while existing skills are untouched. Passing an empty maker makes
    // CreateUnitAttributes throw for units that use the class.
    return std::exchange(c->make, std::move(maker));
}
