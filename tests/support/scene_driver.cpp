/*
 * Turns step records into stored callbacks and runs them as game time passes. Each StepKind files
 * a reader under its name in one registry; Read finds it there, lets it take the kind's own
 * fields, and AddStep stores the action it returns. Update runs the actions that have come due and
 * hands them a StepContext for lookups. A kind must be registered before a scene naming it is
 * read.
 */
#include "support/scene_driver.hpp"

#include <map>
#include <memory>

#include "combat/states/fsm.hpp"
#include "core/base_entity.hpp"
#include "core/unit.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

JIANGHU_COMPONENT(SceneDriver);

namespace scene_driver {
namespace {
std::map<std::string, Reader>& Kinds() {
    // Built on first use, so StepKind objects in other files can register during static
    // initialisation in whatever order those files start.
    static std::map<std::string, Reader> kinds;
    return kinds;
}
}  // namespace

StepKind::StepKind(std::string name, Reader reader) {
    // emplace keeps the first reader when the name is taken. Thrown from a static StepKind, the
    // error ends the program at start-up.
    auto [it, added] = Kinds().emplace(name, std::move(reader));
    if (!added) throw SceneDriverError("scene driver: step kind '" + name + "' registered twice");
}

bool HasStepKind(const std::string& name) {
    return Kinds().count(name) > 0;
}

std::vector<std::string> StepKindNames() {
    std::vector<std::string> names;
    for (const auto& [name, reader] : Kinds()) names.push_back(name);
    return names;
}

eng::Object& StepContext::Object(const std::string& path) const {
    eng::Object* o = scene.Find(path);
    // An object already being destroyed counts as missing, so a step does not act on it.
    if (!o || o->IsDestroying())
        throw SceneDriverError("scene driver step " + step + ": no object at '" + path + "'");
    return *o;
}

Unit& StepContext::UnitAt(const std::string& path) const {
    Unit* u = Object(path).GetComponent<Unit>();
    if (!u) throw SceneDriverError("scene driver step " + step + ": '" + path + "' is no unit");
    return *u;
}

FSM& StepContext::Fsm(const std::string& path) const {
    FSM* m = UnitAt(path).GetFSM();
    if (!m)
        throw SceneDriverError("scene driver step " + step + ": '" + path +
                               "' has no state machine");
    return *m;
}

BaseEntity& StepContext::Entity(const std::string& path) const {
    BaseEntity* e = Object(path).GetComponent<BaseEntity>();
    if (!e) throw SceneDriverError("scene driver step " + step + ": '" + path + "' is no entity");
    return *e;
}

}  // namespace scene_driver

void SceneDriver::AddStep(std::string kind, float at, float every, int times,
                          scene_driver::Action action) {
    Step s;
    s.kind = std::move(kind);
    s.at = at;
    s.every = every;
    s.times = times;
    s.next = at;
    s.action = std::move(action);
    steps.push_back(std::move(s));
}

void SceneDriver::Read(eng::FieldReader& f) {
    f.Records("steps", [this](eng::FieldReader& r) {
        std::string kind;
        float at = 0, every = 0;
        int times = -1;
        r.Field("kind", kind);
        r.Field("at", at);
        r.Field("every", every);
        r.Field("times", times);
        auto& kinds = scene_driver::Kinds();
        auto it = kinds.find(kind);
        if (it == kinds.end()) r.Fail("kind", "names no scene driver step kind ('" + kind + "')");
        // Update treats an interval of zero or less as a single run, so a negative one would
        // otherwise pass unnoticed.
        if (every < 0) r.Fail("every", "must not be negative");
        AddStep(kind, at, every, times, it->second(r));
    });
}

void SceneDriver::Update() {
    elapsed += eng::Time::deltaTime;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // A step may add steps; index afresh each time.
        while (!steps[i].failed && elapsed >= steps[i].next &&
               (steps[i].times < 0 || steps[i].runs < steps[i].times)) {
            // Valid only until the action runs: a step added by it can move the vector's storage,
            // so the code after the call goes through the index.
            Step& s = steps[i];
            ++s.runs;
            // The next time moves on from the planned time, not from now. With at 1 and every 5
            // the runs fall due at 1, 6 and 11, and a frame that jumps from 0 to 7 runs the step
            // twice.
            if (s.every > 0)
                s.next += s.every;
            else
                s.times = s.runs;  // once
            scene_driver::StepContext context{scene(), s.kind + " #" + std::to_string(i)};
            // A copy, because adding a step may reallocate the vector and destroy the stored
            // function while it is running.
            scene_driver::Action action = s.action;
            try {
                action(context);
            } catch (const std::exception& e) {
                // Never out of a frame: the step stops, the scene goes on.
                steps[i].failed = true;
                eng::Log::Error("test", e.what());
            }
        }
    }
}
