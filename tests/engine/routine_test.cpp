/*
 * Starts coroutines on scene components and checks the frame on which each of their steps runs.
 * The routines share a Trace, into which Mark writes entries such as "tick@2", a step name with
 * the current frame number. A test starts routines on a host, advances the scene with Frames, and
 * then compares the entries or looks up a step's frame. Routines keep only a pointer to the Trace,
 * so it must outlive every routine that can still run. The later tests cover stopping, errors and
 * the order among many hosts.
 */
#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "support/test_scene.hpp"

using eng::Routine;
using testing_support::kFrame;
using testing_support::SceneTest;

namespace {
struct Trace {
    std::vector<std::string> steps;
    long frameOf(const std::string& s) const {
        // The search is tied to the start of the entry and includes the '@', so "end" does not
        // match "child-end@1". The first match counts: "end@130" gives 130, and a step that never
        // ran gives -1.
        for (const auto& x : steps)
            if (x.rfind(s + "@", 0) == 0) return std::stol(x.substr(s.size() + 1));
        return -1;
    }
};
void Mark(Trace* t, const std::string& s) { t->steps.push_back(s + "@" + std::to_string(eng::Time::frameCount)); }

Routine WaitThenMark(Trace* t, double seconds) {
    Mark(t, "begin");
    co_await eng::WaitSeconds(seconds);
    Mark(t, "end");
}

Routine NextFrames(Trace* t, int n) {
    // The wait comes before the mark, so starting the routine records nothing and the first tick
    // belongs to the next frame.
    for (int i = 0; i < n; ++i) {
        co_await eng::NextFrame();
        Mark(t, "tick");
    }
}

Routine Child(Trace* t) {
    Mark(t, "child-begin");
    co_await eng::NextFrame();
    Mark(t, "child-end");
}

Routine Parent(Trace* t) {
    Mark(t, "parent-begin");
    // The child runs to its own first wait inside this expression, and the parent goes on in the
    // frame in which the child ends.
    co_await Child(t);
    Mark(t, "parent-after-child");
}

class Host : public eng::Component {
public:
    // This must be set before the first frame, because Start hands the pointer to the routine.
    // AddComponent does not run Start, which leaves the test time to set it.
    Trace* trace = nullptr;
    void Start() override { StartRoutine(WaitThenMark(trace, 0.5)); }
};

class Routines : public SceneTest {
protected:
    eng::Component& MakeHost() { return scene.CreateObject("host")->AddComponent<eng::Component>(); }
    Trace t;
};
}  // namespace

TEST_F(Routines, RunsToItsFirstWaitInsideTheStartCall) {
    auto& host = MakeHost();
    host.StartRoutine(WaitThenMark(&t, 1.0));
    ASSERT_EQ(t.steps.size(), 1u);
    EXPECT_EQ(t.steps[0], "begin@0");
}

TEST_F(Routines, StartedFromStartRunsInThatCall) {
    auto& h = scene.CreateObject("h")->AddComponent<Host>();
    h.trace = &t;
    Frames(1);
    EXPECT_EQ(t.frameOf("begin"), 1);
}

TEST_F(Routines, ScaledWaitEndsAfterItsTimeAndFreezesAtTimeScaleZero) {
    auto& host = MakeHost();
    host.StartRoutine(WaitThenMark(&t, 0.5));
    // The 0.5 s wait takes 30 frames, so 29 leave it one short.
    Frames(29);
    EXPECT_EQ(t.frameOf("end"), -1);
    eng::Time::timeScale = 0;
    Frames(100);
    EXPECT_EQ(t.frameOf("end"), -1);
    eng::Time::timeScale = 1;
    Frames(1);
    // The frame counter keeps running while scaled time stands still: 29 + 100 + 1 = 130.
    EXPECT_EQ(t.frameOf("end"), 130);
}

TEST_F(Routines, NextFrameWaitAdvancesAtTimeScaleZero) {
    eng::Time::timeScale = 0;
    auto& host = MakeHost();
    host.StartRoutine(NextFrames(&t, 3));
    Frames(3);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"tick@1", "tick@2", "tick@3"}));
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
    auto& host = MakeHost();
    host.StartRoutine(Parent(&t));
    EXPECT_EQ(t.steps, (std::vector<std::string>{"parent-begin@0", "child-begin@0"}));
    Frames(1);
    EXPECT_EQ(t.frameOf("child-end"), 1);
    EXPECT_EQ(t.frameOf("parent-after-child"), 1);
}

TEST_F(Routines, StopsWhenHostIsDeactivatedOrDestroyedOrStopped) {
    struct Case {
        const char* how;
    } cases[] = {{"deactivate"}, {"destroy"}, {"stop"}, {"stopall"}};
    for (const auto& c : cases) {
        // This trace lives for one pass of the loop. The routine must have stopped by the end of
        // the pass, or it would write to a dead object.
        Trace local;
        eng::Object* o = scene.CreateObject("h");
        auto& host = o->AddComponent<eng::Component>();
        auto h = host.StartRoutine(NextFrames(&local, 10));
        Frames(1);
        // The copy into a string makes the comparisons below compare text. Two char pointers would
        // compare addresses.
        std::string how = c.how;
        if (how == "deactivate") o->SetActive(false);
        if (how == "destroy") scene.Destroy(o);
        if (how == "stop") host.StopRoutine(h);
        if (how == "stopall") host.StopAllRoutines();
        Frames(5);
        // The single running frame gave one tick. Nine more were due, and none may arrive after
        // the stop.
        EXPECT_EQ(local.steps.size(), 1u) << c.how;
        if (how == "deactivate") {
            o->SetActive(true);
            Frames(2);
            EXPECT_EQ(local.steps.size(), 1u) << "a stopped routine does not come back";
        }
    }
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrame) {
    auto& host = MakeHost();
    bool go = true;
    // The pointers are passed as parameters because a coroutine keeps copies of those. Captures
    // would stay in the lambda object, which would then have to outlive the routine.
    auto r = [](Trace* t, bool* g) -> Routine {
        co_await eng::WaitUntil([g] { return *g; });
        Mark(t, "went");
    };
    host.StartRoutine(r(&t, &go));
    // The condition is already true, yet the start call does not go past the wait.
    EXPECT_TRUE(t.steps.empty());
    Frames(1);
    EXPECT_EQ(t.frameOf("went"), 1);
}

TEST_F(Routines, ErrorsInsideARoutineReachTheFrame) {
    auto& host = MakeHost();
    auto bad = []() -> Routine {
        // The wait moves the throw out of StartRoutine and into the next frame, where Frames
        // passes it on to the caller.
        co_await eng::NextFrame();
        throw std::runtime_error("broken routine");
    };
    host.StartRoutine(bad());
    EXPECT_THROW(Frames(1), std::runtime_error);
}

namespace {
// The name is taken by value so that the routine owns it. Callers pass a temporary string, and a
// reference to it would dangle after the first wait.
Routine MarkEachFrame(Trace* t, std::string name, int n) {
    for (int i = 0; i < n; ++i) {
        co_await eng::NextFrame();
        Mark(t, name);
    }
}
}  // namespace

// Stopping one host's routines among many: the others go on in start order, the stopped host's
// routines never run again, and hosts with none (or already stopped) cost no look at any routine.
TEST_F(Routines, StoppingAHostLooksOnlyAtItsOwnRoutinesAndKeepsTheOrder) {
    auto& sched = scene.routines();
    std::vector<eng::Component*> hosts;
    for (int i = 0; i < 4; ++i) hosts.push_back(&MakeHost());
    eng::Component& idle = MakeHost();
    // Interleaved: a0 b0 c0 d0 a1 b1 c1 d1.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 4; ++i)
            hosts[i]->StartRoutine(
                MarkEachFrame(&t, std::string(1, static_cast<char>('a' + i)) + std::to_string(round), 3));
    EXPECT_EQ(sched.CountOf(hosts[1]), 2u);
    EXPECT_EQ(sched.CountOf(&idle), 0u);

    // Only differences in this counter matter: a thousand stops on a host without routines must
    // add nothing.
    const auto before = sched.StopVisits();
    for (int i = 0; i < 1000; ++i) sched.StopAllOf(&idle);
    EXPECT_EQ(sched.StopVisits(), before);

    Frames(1);
    // Clearing here leaves only the marks of the next frame to compare.
    t.steps.clear();
    scene.Destroy(&hosts[1]->object());  // b's routines stop at once
    // Eight routines are running, but only the two of the destroyed host are looked at.
    EXPECT_EQ(sched.StopVisits(), before + 2);
    EXPECT_EQ(sched.CountOf(hosts[1]), 0u);
    hosts[2]->StopAllRoutines();
    Frames(1);
    std::vector<std::string> names;
    for (const auto& s : t.steps) names.push_back(s.substr(0, s.find('@')));
    EXPECT_EQ(names, (std::vector<std::string>{"a0", "d0", "a1", "d1"}));
    // The stopped host again, and the destroyed one: nothing left to look at.
    const auto after = sched.StopVisits();
    hosts[2]->StopAllRoutines();
    EXPECT_EQ(sched.StopVisits(), after);
    EXPECT_EQ(sched.Count(), 4u);
    // A new routine on a stopped host runs after the older ones, and the order holds to the end.
    hosts[2]->StartRoutine(MarkEachFrame(&t, "c2", 3));
    t.steps.clear();
    Frames(1);
    names.clear();
    for (const auto& s : t.steps) names.push_back(s.substr(0, s.find('@')));
    EXPECT_EQ(names, (std::vector<std::string>{"a0", "d0", "a1", "d1", "c2"}));
    // The older four finished with their third tick in the frame before. c2 has had one of its
    // three, so these frames end it and the scheduler is empty.
    Frames(3);
    EXPECT_EQ(sched.Count(), 0u);
    EXPECT_EQ(sched.CountOf(hosts[0]), 0u);
}
