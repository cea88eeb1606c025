// The scene driver's step for casters whose skills wait on a gauge or a cooldown: nothing in
// the battle fills the gauge of a skill that no weapon carries, so a fixture readies them.
//   {"kind": "readySkills", "units": ["Battle/Units/Lifter"], "at": 1}
#include <memory>
#include <string>
#include <vector>

#include "core/unit.hpp"
#include "skills/active_skill.hpp"
#include "support/scene_driver.hpp"

namespace {
using scene_driver::Action;
using scene_driver::StepContext;
using scene_driver::StepKind;

const StepKind kReadySkills("readySkills", [](eng::FieldReader& f) -> Action {
    std::vector<std::string> units;
    f.Field("units", units);
    if (units.empty()) f.Fail("units", "must name at least one unit by its path");
    return [units](StepContext& c) {
        for (const std::string& path : units)
            for (const std::shared_ptr<ActiveSkill>& s : c.UnitAt(path).actSkills) {
                if (!s) continue;
                s->energy = static_cast<float>(s->energyNeeded);
                s->cooldownLeft = 0;
            }
    };
});

}  // namespace
