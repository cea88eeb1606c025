// The scene driver's step for fields and traps: drops a skill entity of a named kind from its
// template slot, bound to a unit, where no skill, ball or hazard of the scene would lay it.
//   {"kind": "field", "field": "ThunderPower", "point": [4, 0], "owner": "Battle/Units/Ally",
//    "damage": 30, "seconds": 0, "onOwner": false}
// `owner` binds it (none: unbound, as hazard zones drop strikes); `damage` replaces the
// template's; `seconds` removes it after that much game time (for kinds that live until their
// skill ends them); with `onOwner` the point is taken from the owner and the field moves with it.
#include <functional>
#include <string>
#include <vector>

#include "core/unit.hpp"
#include "effects/entities/bomb.hpp"
#include "effects/entities/caltrop.hpp"
#include "effects/entities/flame_hood.hpp"
#include "effects/entities/fountain.hpp"
#include "effects/entities/lighting_storm.hpp"
#include "effects/entities/lightning_tjf.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "effects/entities/skill_entity.hpp"
#include "effects/entities/thunder_power.hpp"
#include "effects/entities/thunderous.hpp"
#include "engine/core/object.hpp"
#include "support/scene_driver.hpp"

namespace {
using scene_driver::Action;
using scene_driver::SceneDriverError;
using scene_driver::StepContext;
using scene_driver::StepKind;

// The strike has no slot of its own: hazard zones name its template.
constexpr const char* kStrikeTemplate = "sk_lightning_strike";

struct FieldKind {
    const char* name;
    int slot;  // -1: the named template
    // The entity of this kind on the object, or none.
    std::function<SkillEntity*(eng::Object&)> find;
    // Sets its damage; empty for kinds without one.
    std::function<void(SkillEntity&, int)> setDamage;
};

template <class K>
FieldKind Undamaged(const char* name, int slot) {
    return {name, slot, [](eng::Object& o) -> SkillEntity* { return o.GetComponent<K>(); }, {}};
}

template <class K>
FieldKind Kind(const char* name, int slot) {
    return {name, slot, [](eng::Object& o) -> SkillEntity* { return o.GetComponent<K>(); },
            [](SkillEntity& e, int damage) {
                static_cast<K&>(e).damage = static_cast<decltype(K::damage)>(damage);
            }};
}

const std::vector<FieldKind>& Kinds() {
    static const std::vector<FieldKind> kinds = [] {
        return std::vector<FieldKind>{
            Kind<Thunderous>("Thunderous", SkillEntity::kThunderous),
            Kind<FlameHood>("FlameHood", SkillEntity::kFlameHood),
            Kind<PoisonousCircle>("PoisonousCircle", SkillEntity::kPoisonousCircle),
            Kind<ThunderPower>("ThunderPower", SkillEntity::kThunderPower),
            Kind<Fountain>("Fountain", SkillEntity::kFountain),
            Kind<LightingStorm>("LightingStorm", SkillEntity::kLightingStorm),
            Kind<Caltrop>("Caltrop", SkillEntity::kCaltrop),
            Kind<Bomb>("Bomb", SkillEntity::kBomb),
            // A fifth of the battle unit's hit points, always.
            Undamaged<LightningTJF>("LightningTJF", -1),
        };
    }();
    return kinds;
}

const FieldKind* FindKind(const std::string& name) {
    for (const FieldKind& k : Kinds())
        if (name == k.name) return &k;
    return nullptr;
}

std::string KindNames() {
    std::string names;
    for (const FieldKind& k : Kinds()) names += std::string(names.empty() ? "" : ", ") + k.name;
    return names;
}

const StepKind kField("field", [](eng::FieldReader& f) -> Action {
    std::string name, owner;
    eng::Vec2 point;
    int damage = -1;
    float seconds = 0;
    bool onOwner = false;
    f.Field("field", name);
    f.Field("owner", owner);
    f.Field("point", point);
    f.Field("damage", damage, eng::FieldReader::kNotNegative);
    f.Field("seconds", seconds, eng::FieldReader::kNotNegative);
    f.Field("onOwner", onOwner);
    const FieldKind* kind = FindKind(name);
    if (!kind) f.Fail("field", "'" + name + "' is no field kind (" + KindNames() + ")");
    if (f.Has("damage") && !kind->setDamage) f.Fail("damage", name + " has no damage to set");
    if (onOwner && owner.empty()) f.Fail("onOwner", "needs an owner to stand on");
    return [kind, owner, point, damage, seconds, onOwner](StepContext& c) {
        Unit* by = owner.empty() ? nullptr : &c.UnitAt(owner);
        eng::Vec3 at{point.x, point.y, 0};
        if (onOwner) at = at + by->transform().position();
        std::string templateName = kStrikeTemplate;
        if (kind->slot >= 0) templateName = SkillEntity::SlotTemplate(kind->slot).name;
        if (templateName.empty())
            throw SceneDriverError("scene driver step " + c.step + ": the library has no " +
                                   kind->name + " slot");
        eng::Object* o =
            c.scene.Instantiate(templateName, at, 0, onOwner ? &by->object() : nullptr);
        SkillEntity* e = kind->find(*o);
        if (!e) {
            c.scene.Destroy(o);
            throw SceneDriverError("scene driver step " + c.step + ": template " + templateName +
                                   " holds no " + kind->name);
        }
        if (damage >= 0) kind->setDamage(*e, damage);
        if (by) e->Bind(*by, nullptr);
        if (seconds > 0) c.scene.Destroy(o, seconds);
    };
});

}  // namespace
