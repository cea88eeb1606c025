// The scene driver's steps for units' states, jumps and bodies: what the state machine's
// callers do (the battle controller's buttons, skills, weapons, thrown objects, the walk),
// plus the small stage business of a test scene (placing, moving, spawning, switching AI off).
#include <string>

#include "battle/battle_controller.hpp"
#include "combat/ai/human_ai.hpp"
#include "combat/states/freeze_state.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/sd_fly_state.hpp"
#include "combat/states/sd_walk_state.hpp"
#include "core/attack_distance.hpp"
#include "core/unit.hpp"
#include "engine/animation/tween.hpp"
#include "engine/physics/rigidbody.hpp"
#include "support/scene_driver.hpp"

namespace {
using scene_driver::Action;
using scene_driver::StepContext;
using scene_driver::StepKind;

// Reads a required path while the step is being parsed. A missing field leaves the string empty,
// so a missing path and an empty one are refused alike; optional paths must be read with `Field`
// directly, as `thrower` is.
std::string Path(eng::FieldReader& f, const char* name) {
    std::string path;
    f.Field(name, path);
    if (path.empty()) f.Fail(name, "must name an object by its path from the scene's roots");
    return path;
}

// A kind that only names its unit.
StepKind UnitOnly(const char* kind, void (*run)(StepContext&, const std::string&)) {
    // The action keeps the path, not the unit, and looks the unit up each time it runs, so a
    // fixture may name a unit that an earlier step spawns. `run` is a plain function pointer, so
    // the lambdas passed in can capture nothing.
    return StepKind(kind, [run](eng::FieldReader& f) -> Action {
        std::string unit = Path(f, "unit");
        return [unit, run](StepContext& c) { run(c, unit); };
    });
}

// --- The player's steering: the battle controller's direction and jump buttons ---
const StepKind kWalk("walk", [](eng::FieldReader& f) -> Action {
    std::string unit = Path(f, "unit");
    bool left = false;
    f.Field("left", left);
    return [unit, left](StepContext& c) {
        FSM& m = c.Fsm(unit);
        m.SDWalk(left);
        // The fly state keeps a facing of its own, so it is set along with the walk; otherwise a
        // jump out of this walk could still steer by an older direction.
        m.mSDFlyState->SetFacing(left);
    };
});
// Ends the walk state alone: the facing given to the fly state stays until the next walk or drift.
const StepKind kStop = UnitOnly(
    "stop", [](StepContext& c, const std::string& u) { c.Fsm(u).EndState<SDWalkState>(); });
const StepKind kJump =
    UnitOnly("jump", [](StepContext& c, const std::string& u) { c.Fsm(u).Jump(); });
// Steers the fly state without starting a walk, which is how a fixture turns a unit in mid-air.
const StepKind kDrift("drift", [](eng::FieldReader& f) -> Action {
    std::string unit = Path(f, "unit");
    bool left = false;
    f.Field("left", left);
    return [unit, left](StepContext& c) { c.Fsm(unit).mSDFlyState->SetFacing(left); };
});

// --- Walks and arcs, as the AI sends them ---
const StepKind kWalkTo("walkTo", [](eng::FieldReader& f) -> Action {
    std::string unit = Path(f, "unit");
    eng::Vec2 point;
    f.Field("point", point);
    return [unit, point](StepContext& c) { c.Fsm(unit).WalkTo({point.x, point.y, 0}); };
});
const StepKind kJumpTo("jumpTo", [](eng::FieldReader& f) -> Action {
    std::string unit = Path(f, "unit");
    int place = 0;
    bool isPct = false;
    f.Field("place", place);
    f.Field("isPct", isPct);
    return [unit, place, isPct](StepContext& c) {
        // Looked up when the step runs, since no battle need exist while the fixture is being
        // read.
        BattleController* battle = BattleController::instance;
        if (!battle) throw scene_driver::SceneDriverError("step " + c.step + ": no battle");
        c.Fsm(unit).Jump(battle->GetPlace(place), isPct);
    };
});

// --- What skills, weapons and thrown objects do to units ---
const StepKind kFreeze =
    UnitOnly("freeze", [](StepContext& c, const std::string& u) { c.Fsm(u).EnterFreezeState(); });
const StepKind kUnfreeze = UnitOnly(
    "unfreeze", [](StepContext& c, const std::string& u) { c.Fsm(u).EndState<FreezeState>(); });
const StepKind kStun("stun", [](eng::FieldReader& f) -> Action {
    std::string unit = Path(f, "unit");
    float seconds = 1;
    f.Field("seconds", seconds);
    return [unit, seconds](StepContext& c) { c.Fsm(unit).EnterDizzyState(seconds); };
});
const StepKind kDrop =
    UnitOnly("drop", [](StepContext& c, const std::string& u) { c.Fsm(u).EnterDropState(); });
const StepKind kThrowDown("throwDown", [](eng::FieldReader& f) -> Action {
    std::string unit = Path(f, "unit");
    // Optional, unlike the paths read by `Path`: left out, the state is entered with a null
    // thrower.
    std::string thrower;
    f.Field("thrower", thrower);
    return [unit, thrower](StepContext& c) {
        Unit* by = thrower.empty() ? nullptr : &c.UnitAt(thrower);
        c.Fsm(unit).EnterDiscardedState(by);
    };
});
const StepKind kSpiral("spiral", [](eng::FieldReader& f) -> Action {
    std::string unit = Path(f, "unit");
    std::string source = Path(f, "source");
    return [unit, source](StepContext& c) { c.Fsm(unit).EnterSpiralState(&c.Entity(source)); };
});
// Lets go of whatever holds the unit, as a tornado does when the unit leaves it.
const StepKind kRelease =
    UnitOnly("release", [](StepContext& c, const std::string& u) { c.Fsm(u).ClearStates(); });
// A pull into a centre; on arrival the unit is given back whole (no swallowing weapon here).
const StepKind kVortex("vortex", [](eng::FieldReader& f) -> Action {
    std::string unit = Path(f, "unit");
    std::string centre = Path(f, "centre");
    int force = 10;
    f.Field("force", force);
    return [unit, centre, force](StepContext& c) {
        Unit& u = c.UnitAt(unit);
        // The callback runs on arrival, when the unit may already be gone, so it holds a handle
        // and checks it rather than keeping a reference. The start is copied now, before the pull
        // moves the unit.
        eng::Handle<Unit> pulled(&u);
        eng::Vec3 start = u.transform().position();
        c.Fsm(unit).EnterVortexState(&u, &c.Object(centre), force, [pulled, start](bool) {
            Unit* back = pulled.get();
            if (!back) return;
            back->transform().SetLocalScale({1, 1, 1});
            back->transform().SetRotation(0);
            back->transform().SetPosition(start);
            // Physics comes back only after the unit stands at its start again, so the body
            // resumes from there and not from the centre.
            back->SetPhysicsEnabled(true);
            if (FSM* m = back->GetFSM()) m->SetIgnore(false);
        });
    };
});
// Parses both push kinds; `fling` is fixed by the kind and picks the state to enter. A fling with
// only "powerX": 4 enters the fly-by-hit state with powers 4 and 10.
Action Push(eng::FieldReader& f, bool fling) {
    std::string unit = Path(f, "unit");
    std::string source = Path(f, "source");
    float powerX = 10, powerY = 10;
    f.Field("powerX", powerX);
    f.Field("powerY", powerY);
    return [unit, source, powerX, powerY, fling](StepContext& c) {
        BaseEntity& by = c.Entity(source);
        if (fling)
            c.Fsm(unit).EnterFlyByHitState(&by, powerX, powerY);
        else
            c.Fsm(unit).EnterHitbackState(&by, powerX, powerY);
    };
}
const StepKind kHitBack("hitBack", [](eng::FieldReader& f) { return Push(f, false); });
const StepKind kFling("fling", [](eng::FieldReader& f) { return Push(f, true); });

// --- Stage business ---
// Puts an object at a point, at rest (a unit lifted high to fall).
const StepKind kLift("lift", [](eng::FieldReader& f) -> Action {
    std::string object = Path(f, "object");
    eng::Vec2 point;
    f.Field("point", point);
    return [object, point](StepContext& c) {
        eng::Object& o = c.Object(object);
        o.transform().SetPosition({point.x, point.y, 0});
        // Without this, speed gathered in an earlier fall would carry on from the new point.
        // Objects with no body are just moved.
        if (auto* body = o.GetComponent<eng::Rigidbody>()) body->SetVelocity({0, 0});
    };
});
const StepKind kMoveBy("moveBy", [](eng::FieldReader& f) -> Action {
    std::string object = Path(f, "object");
    eng::Vec2 by;
    float seconds = 1;
    f.Field("by", by);
    f.Field("seconds", seconds);
    return [object, by, seconds](StepContext& c) {
        // The offset is relative and the tween plays on after the step returns. With "by": [8, 0]
        // and 2 seconds, the easing has moved the object 1 unit after half a second and 4 after
        // one second.
        eng::Tweens::MoveBy(&c.Object(object), {by.x, by.y, 0}, seconds)
            .SetEase(eng::Ease::InOutQuad);
    };
});
const StepKind kSpawn("spawn", [](eng::FieldReader& f) -> Action {
    int index = 0;
    eng::Vec2 point;
    std::string name;
    f.Field("index", index);
    f.Field("point", point);
    f.Field("name", name);
    return [index, point, name](StepContext& c) {
        BattleController* battle = BattleController::instance;
        if (!battle) throw scene_driver::SceneDriverError("step " + c.step + ": no battle");
        Unit* u = battle->SpawnUnit(index);
        if (!u) return;
        // The name gives later steps a path to find the unit by.
        if (!name.empty()) u->object().SetName(name);
        u->transform().SetPosition({point.x, point.y, 0});
    };
});
// Back to full hit points, so that a scene that hurts its units over and over runs for ever.
const StepKind kHeal = UnitOnly("heal", [](StepContext& c, const std::string& u) {
    Unit& unit = c.UnitAt(u);
    // A dead unit is left dead: this step heals but does not revive.
    if (!unit.attributes || unit.IsDead()) return;
    // Passes the missing amount as a change: with a maximum of 120 and 45 left it adds 75, and at
    // full health it adds 0.
    unit.ChangeHp(unit.attributes->GetMaxHp() - unit.attributes->hp, nullptr, nullptr, false, 0,
                  AttackDistance::None);
});
const StepKind kBrain("brain", [](eng::FieldReader& f) -> Action {
    std::string unit = Path(f, "unit");
    // Off by default, so a step that names only its unit switches the AI off; `"on": true` gives
    // it back. A unit without a `HumanAI` is left as it is.
    bool on = false;
    f.Field("on", on);
    return [unit, on](StepContext& c) {
        if (HumanAI* ai = c.UnitAt(unit).GetComponent<HumanAI>()) ai->SetEnabled(on);
    };
});

}  // namespace
