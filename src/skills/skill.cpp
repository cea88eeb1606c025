/*
 * Builds skill objects from the kinds that weapons and configurations name, and ties each to the
 * unit it acts for. A table indexed by kind supplies a maker; CreateByKind runs it and calls Bind,
 * which sets the owner and has the unit list the skill. CreateForWeapon adds the weapon and its
 * level on top. Creation errors are logged and answered with none, while misuse by code, such as
 * binding an unshared skill or replacing the maker of a kind without a class, throws.
 */
#include "skills/skill.hpp"

#include <array>
#include <stdexcept>
#include <utility>

#include "combat/weapons/weapon.hpp"
#include "core/damage_flags.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "effects/passive/skill_bbfj.hpp"
#include "effects/passive/skill_dun_chong.hpp"
#include "effects/passive/skill_fan.hpp"
#include "effects/passive/skill_lightning_chain.hpp"
#include "engine/core/log.hpp"
#include "skills/active/skill_ju_dun.hpp"
#include "skills/active/skill_ljf.hpp"
#include "skills/active/skill_ltyj.hpp"
#include "skills/active/skill_wjj.hpp"
#include "skills/active/skill_xfhl.hpp"

namespace {

// The two empties differ: no class name means the kind never builds a skill, while a class name
// without a maker means the skill cannot be built at present. CreateByKind logs them differently.
struct KindEntry {
    std::string_view name;
    // The class the kind builds; empty when it builds none.
    std::string_view className;
    // Empty while that class is not available yet.
    Skill::KindMaker make;
};

template <class T>
Skill::KindMaker Make() {
    // Each call makes a separate object, so units do not share levels or timers. It has to be
    // make_shared, since Bind needs an owning shared_ptr to exist.
    return [] { return std::make_shared<T>(); };
}

// Indexed by the kind's value. A kind whose class comes later names it here with no maker, so
// asking for it says exactly what is missing.
std::array<KindEntry, Skill::kKindCount>& KindTable() {
    // Rows must follow the order of SkillKind, as nothing checks the names against it: Fan is 25
    // and must be row 25. Dizzy and Lightning_Chain build the same class but hold separate makers,
    // so replacing one leaves the other.
    static std::array<KindEntry, Skill::kKindCount> table = {{
        {"None", "", {}},
        {"Normal", "", {}},
        {"HitFly", "", {}},
        {"Thump", "", {}},
        {"Bounce", "", {}},
        {"Dizzy", "SkillLightningChain", Make<SkillLightningChain>()},
        {"TeShuJinZhan", "", {}},
        {"Jian", "", {}},
        {"Dao", "", {}},
        {"Qt", "", {}},
        {"St", "", {}},
        {"Qiang", "", {}},
        {"Nu", "", {}},
        {"Aq", "", {}},
        {"JJD", "", {}},
        {"KSD", "", {}},
        {"SBJ", "", {}},
        {"FSD", "", {}},
        {"SYD", "", {}},
        {"QFJ", "", {}},
        {"LHB", "", {}},
        {"HJJ", "", {}},
        {"YA", "", {}},
        {"All", "", {}},
        {"Lightning_Chain", "SkillLightningChain", Make<SkillLightningChain>()},
        {"Fan", "SkillFan", Make<SkillFan>()},
        {"Zhang", "", {}},
        {"WJJ", "SkillWJJ", Make<SkillWJJ>()},
        {"LTYJ", "SkillLTYJ", Make<SkillLTYJ>()},
        {"XFHL", "SkillXFHL", Make<SkillXFHL>()},
        {"JuDun", "SkillJuDun", Make<SkillJuDun>()},
        {"BBFJ", "SkillBBFJ", Make<SkillBBFJ>()},
        {"LJF", "SkillLJF", Make<SkillLJF>()},
        {"DunChong", "SkillDunChong", Make<SkillDunChong>()},
    }};
    return table;
}

KindEntry* FindEntry(SkillKind kind) {
    auto i = static_cast<int>(kind);
    // A kind may be cast from a number, so values outside 0 to 33 give null here instead of
    // reading past the table.
    if (i < 0 || i >= Skill::kKindCount) return nullptr;
    return &KindTable()[static_cast<std::size_t>(i)];
}

// Gives the number as well as the name, because an out-of-range kind has only "?" for a name: 40
// reads "skill kind ? (40)".
std::string Describe(SkillKind kind) {
    return "skill kind " + std::string(Skill::KindName(kind)) + " (" +
           std::to_string(static_cast<int>(kind)) + ")";
}

}  // namespace

// Fallback text, the same for every level, for skills that do not override it.
std::string Skill::GetEffectText(int /*level*/) {
    return TextTable::GetText("skill_effect_default");
}

std::string Skill::GetDescription(int /*level*/) {
    return TextTable::GetText("skill_description_default");
}

void Skill::Bind(Unit& unit) {
    // Empty when no shared_ptr owns the skill, for example one on the stack. The throw comes
    // before the owner is set, so a failed bind changes nothing.
    std::shared_ptr<Skill> self = weak_from_this().lock();
    if (!self)
        throw std::logic_error("a skill must be held by a shared_ptr before it is bound to '" +
                               unit.name() + "'");
    // Binding to another unit overwrites the owner; a skill has one at a time.
    owner = &unit;
    // The unit lists the skill and binds it again, which then finds it listed and stops.
    unit.AddSkill(self);
}

Skill& Skill::SetLevel(int newLevel) {
    // Stored as given, with no range check.
    level = newLevel;
    return *this;
}

bool Skill::MatchesCategory(int hitFlags) const {
    return DamageFlags::MatchesSkillCategory(hitFlags, static_cast<int>(category));
}

std::shared_ptr<Skill> Skill::CreateByKind(SkillKind kind, Unit& owner) {
    // Bad data must not end the game: the error is logged and the owner fights without it.
    const KindEntry* entry = FindEntry(kind);
    if (!entry || entry->className.empty()) {
        eng::Log::Error("skill", Describe(kind), " builds no skill (asked for '", owner.name(),
                        "')");
        return nullptr;
    }
    if (!entry->make) {
        eng::Log::Error("skill", Describe(kind), " needs ", entry->className,
                        ", which is not available yet (asked for '", owner.name(), "')");
        return nullptr;
    }
    std::shared_ptr<Skill> skill = entry->make();
    // A replaced maker may return null, which would otherwise be dereferenced by Bind.
    if (!skill) {
        eng::Log::Error("skill", Describe(kind), ": its maker built nothing (asked for '",
                        owner.name(), "')");
        return nullptr;
    }
    // Bound only after every check has passed, so a failed creation leaves the owner untouched.
    skill->Bind(owner);
    return skill;
}

std::shared_ptr<Skill> Skill::CreateForWeapon(SkillKind kind, Unit& owner, Weapon& weapon) {
    std::shared_ptr<Skill> skill = CreateByKind(kind, owner);
    if (!skill) return nullptr;
    // The skill is already bound by now, so a Bind override sees neither this weapon nor its
    // level. The level is copied once and does not follow later changes to the weapon.
    skill->sourceWeapon = &weapon;
    skill->SetLevel(weapon.lv);
    return skill;
}

std::string_view Skill::KindName(SkillKind kind) {
    const KindEntry* entry = FindEntry(kind);
    return entry ? entry->name : std::string_view("?");
}

std::string_view Skill::KindClassName(SkillKind kind) {
    const KindEntry* entry = FindEntry(kind);
    return entry ? entry->className : std::string_view();
}

Skill::KindMaker Skill::ReplaceKindMaker(SkillKind kind, KindMaker maker) {
    KindEntry* entry = FindEntry(kind);
    if (!entry || entry->className.empty())
        throw std::invalid_argument(Describe(kind) + " builds no skill; it takes no maker");
    // Hands back the old maker so a test can restore it; the table is shared by the whole program.
    // An empty maker is accepted and makes the kind count as not available.
    return std::exchange(entry->make, std::move(maker));
}
