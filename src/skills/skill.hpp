#pragma once
// Everything a unit can own as a skill: the active skills it casts and the passive skills and
// perks that react on their own. A skill is a plain object shared by the lists that hold it (the
// unit's skill lists, its attribute record, a weapon, the perk pool); it acts for one unit.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/lifetime.hpp"

class Unit;
class Weapon;

// The kinds of skills and attack families that weapons and configurations name. Only some of
// them build a skill object (see Skill::CreateByKind); the rest are read elsewhere.
enum class SkillKind {
    None,
    Normal,
    HitFly,
    Thump,
    Bounce,
    Dizzy,
    TeShuJinZhan,
    Jian,
    Dao,
    Qt,
    St,
    Qiang,
    Nu,
    Aq,
    JJD,
    KSD,
    SBJ,
    FSD,
    SYD,
    QFJ,
    LHB,
    HJJ,
    YA,
    All,
    Lightning_Chain,
    Fan,
    Zhang,
    WJJ,
    LTYJ,
    XFHL,
    JuDun,
    BBFJ,
    LJF,
    DunChong
};

// A skill's school. Hits dealt by a passive skill of school SF or NG carry its mark, and the
// passive skills of that school ignore such hits.
enum class SkillCategory { ZS = 0, SF = 1, NG = 2, ZY = 3 };

class Skill : public std::enable_shared_from_this<Skill> {
  public:
    // Builds a new skill object for a factory kind.
    using KindMaker = std::function<std::shared_ptr<Skill>()>;
    static constexpr int kKindCount = 34;

    Skill() = default;
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;
    virtual ~Skill() = default;

    // The unit the skill acts for; searches, damage and effects start from it.
    eng::Handle<Unit> owner;
    // Accepts a new trigger; cleared by skills that run over several frames while they run.
    bool isReady = true;
    // Casting takes the unit's state machine into its skill state; otherwise the skill runs
    // beside whatever the unit does.
    bool usesSkillState = true;
    // The weapon whose configuration made the skill.
    eng::Handle<Weapon> sourceWeapon;
    // Power family: 2 external power (the default), 4 inner power (the hit flags' bits).
    int powerKind = 2;
    int level = 1;
    std::string skillName;
    SkillCategory category = SkillCategory::ZS;
    // Sprite name of the skill's icon; empty for none.
    std::string icon;

    // The level-dependent part of the skill's text.
    virtual std::string GetEffectText(int level);
    // The whole description for a level.
    virtual std::string GetDescription(int level);
    // Every frame: on passive skills from the unit, on the skill being cast from the skill
    // state, on a charging skill from its charge button.
    virtual void Tick() {}
    virtual void ApplyModifiers() {}
    // Moves the skill's interval timer on by a fraction of its interval (the dodge perk).
    virtual void AdvanceTimer(float /*fraction*/) {}
    virtual void ClearModifiers() {}
    // Every frame while the skill is in its unit's running-skill list.
    virtual void UpdateRunning() {}
    // Makes the unit the owner and puts the skill into the unit's active or passive list,
    // unless it is already there.
    virtual void Bind(Unit& unit);

    // Stores the level; returns the skill for chaining.
    Skill& SetLevel(int newLevel);
    // Whether a hit's flags carry this skill's school mark.
    bool MatchesCategory(int hitFlags) const;

    // A new skill of the kind, bound to the owner. A kind that builds no skill, or whose skill
    // is not available, is a configuration error: it is logged naming the kind (and the class
    // it lacks), the answer is none and nothing reaches the owner. Callers skip a none.
    static std::shared_ptr<Skill> CreateByKind(SkillKind kind, Unit& owner);
    // A weapon's skill: built for the weapon's owner, credited to the weapon, at its level;
    // none, as above, for a kind that builds nothing.
    static std::shared_ptr<Skill> CreateForWeapon(SkillKind kind, Unit& owner, Weapon& weapon);

    // The kind's name ("Lightning_Chain"), or "?" outside the enumeration.
    static std::string_view KindName(SkillKind kind);
    // The class a kind builds; empty for kinds that build none.
    static std::string_view KindClassName(SkillKind kind);
    // Swaps the maker of a kind that names a class (test doubles); returns the one it replaced.
    // Kinds that build no class raise std::invalid_argument.
    static KindMaker ReplaceKindMaker(SkillKind kind, KindMaker maker);
};
