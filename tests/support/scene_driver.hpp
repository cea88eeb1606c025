#pragma once
// A test-only scene driver: a component that runs timed, repeating steps through the entry
// points the game's own callers use (state-machine enters, jumps, spawning units, moving
// things), so that a fixture scene shows behaviour no input or AI would produce on cue.
// It is registered in the test binaries and the window runner only, never in the game.
//
// A scene names it like any component, with a list of steps:
//   {"type": "SceneDriver", "steps": [
//       {"kind": "stun", "unit": "Battle/Units/Bandit0", "seconds": 3, "at": 1, "every": 5}]}
// `at` is the first time (seconds of game time after the driver starts), `every` repeats it
// (0: once), `times` caps the repeats (-1: no cap). Every other field belongs to the kind.
//
// Kinds are registered by name from any test file, each with a reader that takes its fields
// and returns what to do:
//   static scene_driver::StepKind kMine("mine", [](eng::FieldReader& f) {
//       std::string unit;
//       f.Field("unit", unit);
//       return [unit](scene_driver::StepContext& c) { c.Fsm(unit).EnterFreezeState(); };
//   });
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class BaseEntity;
class FSM;
class Unit;

namespace scene_driver {

class SceneDriverError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a step sees when it runs: the scene and lookups by path from the scene's roots
// ("Battle/Units/Hero"), each a clear error when nothing answers.
struct StepContext {
    eng::Scene& scene;
    std::string step;  // "kind #index", for messages
    eng::Object& Object(const std::string& path) const;
    Unit& UnitAt(const std::string& path) const;
    FSM& Fsm(const std::string& path) const;
    BaseEntity& Entity(const std::string& path) const;
};

using Action = std::function<void(StepContext&)>;
using Reader = std::function<Action(eng::FieldReader&)>;

// Registers a step kind at start-up; a second kind of the same name is an error.
struct StepKind {
    StepKind(std::string name, Reader reader);
};
bool HasStepKind(const std::string& name);
std::vector<std::string> StepKindNames();

}  // namespace scene_driver

class SceneDriver : public eng::Component {
  public:
    struct Step {
        std::string kind;
        float at = 0;
        float every = 0;
        int times = -1;
        scene_driver::Action action;
        // Runtime: when it next runs, how often it has run, and whether it failed.
        float next = 0;
        int runs = 0;
        bool failed = false;
    };

    std::vector<Step> steps;
    // Game time since the driver's first frame.
    float elapsed = 0;

    // Adds a step from code (tests build drivers this way too).
    void AddStep(std::string kind, float at, float every, int times, scene_driver::Action action);

    void Update() override;
    void Read(eng::FieldReader& f) override;
};
