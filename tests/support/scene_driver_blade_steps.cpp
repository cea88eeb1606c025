// The scene driver's step for the flying blade: nothing in the game launches it, so a fixture
// sends it, as a launcher would, at a point or at the nearest enemy of its owner.
//   {"kind": "launchBlade", "unit": "Battle/Units/Blade", "at": 2}
// With "target" (a unit's path) it flies at that unit's chest instead.
#include <cmath>
#include <limits>
#include <string>

#include "combat/weapons/weapon_fly.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "support/scene_driver.hpp"

namespace {

Unit* NearestEnemy(Unit& owner) {
    std::vector<eng::Handle<Unit>>* enemies = PlayerRegistry::GetInstance().GetEnemyUnits(owner);
    if (!enemies) return nullptr;
    const eng::Vec3 at = owner.transform().position();
    Unit* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const eng::Handle<Unit>& h : *enemies) {
        Unit* u = h.get();
        if (!u || u->IsDead()) continue;
        const eng::Vec3 p = u->transform().position();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = u;
        }
    }
    return best;
}

const scene_driver::StepKind kLaunchBlade("launchBlade", [](eng::FieldReader& f) {
    std::string unit, target;
    f.Field("unit", unit);
    if (unit.empty()) f.Fail("unit", "must name the blade's owner by its path");
    f.Field("target", target);
    return scene_driver::Action([unit, target](scene_driver::StepContext& c) {
        Unit& owner = c.UnitAt(unit);
        auto* blade = dynamic_cast<WeaponFly*>(owner.weapon.get());
        if (!blade)
            throw scene_driver::SceneDriverError("step " + c.step + ": '" + unit +
                                                 "' carries no flying blade");
        Unit* aim = target.empty() ? NearestEnemy(owner) : &c.UnitAt(target);
        if (!aim) return;  // nobody to fly at yet
        const eng::Vec3 p = aim->transform().position();
        blade->BeginFlight({p.x, p.y + aim->GetHeight() * 0.5f});
    });
});

}  // namespace
