#pragma once
// Stand-ins for the roster's skill classes that are not built yet, so that every configured
// unit can be made in a test. Each stand-in remembers the class it stands for; classes with a
// real maker keep it.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "effects/passive/passive_skill.hpp"
#include "skills/active_skill.hpp"
#include "skills/config_factory.hpp"

namespace battle_testing {

struct StandIn {
    std::string className;
};
class StandInActive : public ActiveSkill, public StandIn {};
class StandInPassive : public PassiveSkill, public StandIn {};

// The class a skill is or stands for: a stand-in's class, or "" for a real skill.
inline std::string StandInClass(const Skill& skill) {
    const auto* s = dynamic_cast<const StandIn*>(&skill);
    return s ? s->className : std::string();
}

class RosterDoubles {
  public:
    RosterDoubles() {
        for (std::string_view name : ConfigFactory::SkillClassNames()) {
            // Only classes still without a maker get a stand-in.
            ConfigFactory::SkillMaker probe = ConfigFactory::ReplaceSkillMaker(name, {});
            ConfigFactory::ReplaceSkillMaker(name, probe);
            if (probe) continue;
            std::string n(name);
            const bool passive = n.ends_with("Trait");
            ConfigFactory::ReplaceSkillMaker(name, [n, passive]() -> std::shared_ptr<Skill> {
                if (passive) {
                    auto s = std::make_shared<StandInPassive>();
                    s->className = n;
                    return s;
                }
                auto s = std::make_shared<StandInActive>();
                s->className = n;
                return s;
            });
            replaced_.push_back(std::move(n));
        }
    }
    ~RosterDoubles() {
        for (const std::string& n : replaced_) ConfigFactory::ReplaceSkillMaker(n, {});
    }
    RosterDoubles(const RosterDoubles&) = delete;
    RosterDoubles& operator=(const RosterDoubles&) = delete;

  private:
    std::vector<std::string> replaced_;
};

}  // namespace battle_testing
