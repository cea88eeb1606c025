// The scene driver's steps for skills and perks, standing in for the level-up and perk
// layouts in fixture scenes: a unit given skills by class name, perk cards picked for the
// battle unit, pool skills learned; and a unit made to outlast the volleys aimed at it.
//   {"kind": "skills", "unit": "Battle/Units/Ally",
//    "skills": [{"class": "GuardRegenSkill", "level": 2}]}
//   {"kind": "perks", "options": ["bomb_1", "storm_great"]}
//   {"kind": "learn", "index": 7}
//   {"kind": "maxHp", "unit": "Battle/Units/Bandit", "add": 100000}
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_controller.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "skills/config_factory.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"
#include "skills/skill.hpp"
#include "support/scene_driver.hpp"

namespace {
using scene_driver::Action;
using scene_driver::SceneDriverError;
using scene_driver::StepContext;
using scene_driver::StepKind;

// The battle unit the perk layouts would serve; without one a pick would learn nothing.
Unit& BattleUnit(const StepContext& c) {
    BattleController* battle = BattleController::instance;
    Unit* unit = battle ? battle->btlUnit.get() : nullptr;
    if (!unit) throw SceneDriverError("scene driver step " + c.step + ": no battle unit");
    if (!unit->attributes)
        throw SceneDriverError("scene driver step " + c.step +
                               ": the battle unit has no record yet");
    return *unit;
}

// A new skill of a class from the roster's class table, as a configuration would make it.
std::shared_ptr<Skill> MakeSkill(const StepContext& c, const std::string& className) {
    // The table hands out its makers only by swapping: take this one and put it back.
    ConfigFactory::SkillMaker maker = ConfigFactory::ReplaceSkillMaker(className, {});
    ConfigFactory::ReplaceSkillMaker(className, maker);
    if (!maker)
        throw SceneDriverError("scene driver step " + c.step + ": skill class " + className +
                               " is not available yet");
    std::shared_ptr<Skill> skill = maker();
    if (!skill)
        throw SceneDriverError("scene driver step " + c.step + ": the maker of " + className +
                               " built nothing");
    return skill;
}

struct SkillGift {
    std::string className;
    int level = 1;
};

const StepKind kSkills("skills", [](eng::FieldReader& f) -> Action {
    std::string unit;
    f.Field("unit", unit);
    if (unit.empty()) f.Fail("unit", "must name a unit by its path from the scene's roots");
    std::vector<SkillGift> gifts;
    f.Records("skills", [&gifts](eng::FieldReader& r) {
        SkillGift g;
        r.Field("class", g.className);
        r.Field("level", g.level, {1, 100});
        if (!ConfigFactory::IsSkillClass(g.className))
            r.Fail("class", "'" + g.className + "' is no skill class a configuration may give");
        gifts.push_back(std::move(g));
    });
    if (gifts.empty()) f.Fail("skills", "must give at least one skill");
    return [unit, gifts](StepContext& c) {
        Unit& u = c.UnitAt(unit);
        if (!u.attributes)
            throw SceneDriverError("scene driver step " + c.step + ": '" + unit +
                                   "' has no record yet");
        // Every class is made before any is given, so a missing one gives nothing.
        std::vector<std::shared_ptr<Skill>> made;
        for (const SkillGift& g : gifts) made.push_back(MakeSkill(c, g.className));
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i]->SetLevel(gifts[i].level);
            u.AddSkill(made[i]);
        }
    };
});

// Cards are made when the step first runs (the perk system and library of that moment) and
// kept, as the perk layout keeps its list: the same key picked again is the same card.
const StepKind kPerks("perks", [](eng::FieldReader& f) -> Action {
    std::vector<std::string> keys;
    f.Field("options", keys);
    if (keys.empty()) f.Fail("options", "must name at least one perk card");
    const auto& known = PerkSystem::OptionKeys();
    for (const std::string& key : keys)
        if (std::find(known.begin(), known.end(), key) == known.end())
            f.Fail("options", "'" + key + "' is no perk card");
    auto cards = std::make_shared<std::map<std::string, std::shared_ptr<PerkOption>>>();
    return [keys, cards](StepContext& c) {
        BattleUnit(c);
        // Every card is made before any is picked, so a card that cannot be made picks none.
        std::vector<std::shared_ptr<PerkOption>> picks;
        for (const std::string& key : keys) {
            std::shared_ptr<PerkOption>& card = (*cards)[key];
            if (!card) card = PerkSystem::CreateSkillOption(key);
            picks.push_back(card);
        }
        for (const auto& card : picks) card->Choose();
    };
});

const StepKind kLearn("learn", [](eng::FieldReader& f) -> Action {
    int index = -1;
    f.Field("index", index, {0, PerkSystem::kPoolSize - 1});
    if (index < 0)
        f.Fail("index", "must name a skill of the perk pool (0 to " +
                            std::to_string(PerkSystem::kPoolSize - 1) + ")");
    return [index](StepContext& c) {
        BattleUnit(c);
        PerkSystem& perks = PerkSystem::GetInstance();
        perks.LearnSkill(perks.GetSkillPool()[static_cast<std::size_t>(index)]);
    };
});

// More maximum hit points (and as many more current ones), so that a target of the perks'
// volleys stands through every one of them.
const StepKind kMaxHp("maxHp", [](eng::FieldReader& f) -> Action {
    std::string unit;
    int add = 0;
    f.Field("unit", unit);
    f.Field("add", add, {1, 100000000});
    if (unit.empty()) f.Fail("unit", "must name a unit by its path from the scene's roots");
    if (add < 1) f.Fail("add", "must add at least one hit point");
    return [unit, add](StepContext& c) {
        Unit& u = c.UnitAt(unit);
        if (!u.attributes)
            throw SceneDriverError("scene driver step " + c.step + ": '" + unit +
                                   "' has no record yet");
        u.attributes->AddMaxHp(add);
    };
});

}  // namespace
