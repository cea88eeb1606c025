// The scene driver's step for the bosses' skills: a unit's active skills are ready at once,
// so that a test scene shows a cast on cue instead of after a boss's long first cooldown.
#include <string>

#include "core/unit.hpp"
#include "skills/active_skill.hpp"
#include "support/scene_driver.hpp"

namespace {
using scene_driver::Action;
using scene_driver::StepContext;
using scene_driver::StepKind;

const StepKind kReady("ready", [](eng::FieldReader& f) -> Action {
    std::string unit;
    f.Field("unit", unit);
    if (unit.empty()) f.Fail("unit", "must name an object by its path from the scene's roots");
    return [unit](StepContext& c) {
        for (const auto& s : c.UnitAt(unit).actSkills)
            if (s) s->cooldownLeft = 0;
    };
});

}  // namespace
