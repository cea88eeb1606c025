// The scene driver's step for thrown objects: launches one kind the way its launcher does
// (where it is put, what is set, which launch is called), so that a fixture can fire the kinds
// in turn. The launchers themselves are skills and perks; this stands in for them.
//   {"kind": "throw", "how": "straight", "template": "throw_fj", "owner": "Battle/Units/Hero",
//    "offset": [5, 0.5], "distance": 40, "speed": 15, "damage": 10, "name": "FJ"}
// `how`: straight (LaunchStraight), palm (LaunchAndHitListed), at (LaunchAt the target),
// toward (LaunchToward owner + point), arc (LaunchArc to owner + point), homing (bound first,
// then Launch at the target), lob (the arc launch at the target, as units and weapons throw).
#include <string>

#include "combat/throws/throw.hpp"
#include "combat/throws/throw_bjfj.hpp"
#include "combat/throws/throw_fd.hpp"
#include "combat/throws/throw_fhl.hpp"
#include "combat/throws/throw_pk.hpp"
#include "core/unit.hpp"
#include "support/scene_driver.hpp"

namespace {
using scene_driver::Action;
using scene_driver::SceneDriverError;
using scene_driver::StepContext;

template <class T>
T& As(Throw& t, const StepContext& c) {
    auto* k = dynamic_cast<T*>(&t);
    if (!k)
        throw SceneDriverError("step " + c.step + ": the template is not of the kind it launches");
    return *k;
}

const scene_driver::StepKind kThrow("throw", [](eng::FieldReader& f) -> Action {
    std::string how, templ, ownerPath, targetPath, name;
    eng::Vec2 offset, point;
    float distance = 40, speed = 15;
    int damage = 10;
    bool left = false;
    f.Field("how", how);
    f.Field("template", templ);
    f.Field("owner", ownerPath);
    f.Field("target", targetPath);
    f.Field("name", name);
    f.Field("offset", offset);
    f.Field("point", point);
    f.Field("distance", distance);
    f.Field("speed", speed);
    f.Field("damage", damage);
    f.Field("left", left);
    if (templ.empty()) f.Fail("template", "must name a thrown object's template");
    if (ownerPath.empty()) f.Fail("owner", "must name the launching unit");
    static const char* kHows[] = {"straight", "palm", "at", "toward", "arc", "homing", "lob"};
    bool known = false;
    for (const char* h : kHows) known = known || how == h;
    if (!known) f.Fail("how", "must be straight, palm, at, toward, arc, homing or lob");
    if ((how == "at" || how == "homing" || how == "lob") && targetPath.empty())
        f.Fail("target", "must name the unit it is launched at");
    return [=](StepContext& c) {
        Unit& owner = c.UnitAt(ownerPath);
        Unit* target = targetPath.empty() ? nullptr : &c.UnitAt(targetPath);
        const eng::Vec3 at = owner.transform().position() + eng::Vec3{offset.x, offset.y, 0};
        eng::Object* o = c.scene.Instantiate(templ, at);
        Throw* t = o->GetComponent<Throw>();
        if (!t) throw SceneDriverError("step " + c.step + ": " + templ + " is no thrown object");
        if (!name.empty()) o->SetName(name);
        t->damage = damage;
        const eng::Vec3 aim = owner.transform().position() + eng::Vec3{point.x, point.y, 0};
        if (how == "straight") {
            t->SetFaceLeft(left);
            t->LaunchStraight(&owner, distance, speed);
        } else if (how == "palm") {
            As<ThrowPK>(*t, c).LaunchAndHitListed(&owner, distance, speed, left);
        } else if (how == "at") {
            As<ThrowBJFJ>(*t, c).LaunchAt(&owner, target);
        } else if (how == "toward") {
            As<ThrowFD>(*t, c).LaunchToward(&owner, aim);
        } else if (how == "arc") {
            As<ThrowFHL>(*t, c).LaunchArc(&owner, aim);
        } else if (how == "homing") {
            t->SetOwner(&owner);
            t->Launch(&owner, nullptr, target, true);
        } else {
            t->Launch(&owner, nullptr, target, true);
        }
    };
});

}  // namespace
