// The scene driver's step for the weapon arts: fills the gauge of a unit's held weapon's art,
// as a long fight's strikes would, so that the unit casts it at its next chance; with `cast` the
// unit casts it at once, as its brain does when it has a foe in mind.
// `faceRight` turns the unit to the right first (toward the foes of a scene laid out so).
//   {"kind": "fillGauge", "unit": "Battle/Units/Fan", "at": 0.2, "cast": true, "faceRight": true}
#include <string>

#include "combat/states/fsm.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/unit.hpp"
#include "skills/active_skill.hpp"
#include "support/scene_driver.hpp"

namespace {
using scene_driver::Action;
using scene_driver::SceneDriverError;
using scene_driver::StepContext;
using scene_driver::StepKind;

const StepKind kFillGauge("fillGauge", [](eng::FieldReader& f) -> Action {
    std::string unit;
    bool cast = false, faceRight = false;
    f.Field("unit", unit);
    f.Field("cast", cast);
    f.Field("faceRight", faceRight);
    if (unit.empty()) f.Fail("unit", "names no unit");
    return [unit, cast, faceRight](StepContext& c) {
        Unit& u = c.UnitAt(unit);
        Weapon* w = u.currentWeapon.get();
        ActiveSkill* art = w ? w->actSk.get() : nullptr;
        if (!art)
            throw SceneDriverError("scene driver step " + c.step + ": " + unit +
                                   " holds no weapon with an art");
        art->AddEnergy(static_cast<float>(art->energyNeeded));
        if (faceRight) u.SetFaceLeft(false);
        if (cast) c.Fsm(unit).TryCastSkill(w->actSk, nullptr);
    };
});

}  // namespace
