/*
 * Checks the life of scene objects and components: callback order, destruction, handles,
 * activation, parenting and lookups. Tests build objects in the fixture's scene and attach a
 * component whose callbacks append "object.Callback" to a log, then advance frames and compare
 * that log. Some callbacks come at once, such as Awake on an active object, while Start and Update
 * wait for a frame. Destruction is only marked when asked for and carried out by the end of the
 * frame, so what tests may read depends on whether a frame has run. Many tests clear the log after
 * set-up to leave just the frame of interest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/object.hpp"
#include "engine/animation/tween.hpp"
#include "support/test_scene.hpp"

using eng::Component;
using eng::Handle;
using eng::Object;
using testing_support::SceneTest;

namespace {
// Records its callbacks into a shared log.
std::vector<std::string>* g_log = nullptr;
// The log pointer is null whenever no fixture is alive, and notes are then dropped.
void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

class Recorder : public Component {
public:
    // Stays -1 until Start has run, which no test value uses, so a Start that never came can't
    // pass for one that saw 0.
    int valueSeenInStart = -1;
    int value = 0;
    int updates = 0;
    void Awake() override { Note(name() + ".Awake"); }
    void OnEnable() override { Note(name() + ".OnEnable"); }
    // Copies the value at this moment, so a test can tell what had been set by the time Start ran,
    // even if the value changes later.
    void Start() override {
        valueSeenInStart = value;
        Note(name() + ".Start");
    }
    void Update() override {
        ++updates;
        Note(name() + ".Update");
    }
    void OnDisable() override { Note(name() + ".OnDisable"); }
    void OnDestroy() override { Note(name() + ".OnDestroy"); }
    // Filled from the "value" entry of a template. The entry may be absent: the Kid template below
    // leaves it out and is still created.
    void Read(eng::FieldReader& f) override { f.Field("value", value); }
};
// Templates below refer to this component by the text "Recorder". Components that are only added
// from code do without this line.
JIANGHU_COMPONENT(Recorder);

class ObjectLifecycle : public SceneTest {
protected:
    ObjectLifecycle() { g_log = &log; }
    // Runs before the log member and the base fixture are destroyed. Without the reset, a callback
    // raised while the scene is torn down would write into a vector that no longer exists.
    ~ObjectLifecycle() override { g_log = nullptr; }
    std::vector<std::string> log;
};
}  // namespace

TEST_F(ObjectLifecycle, DestroyedObjectIsReadableInItsFrameAndGoneAfter) {
    Object* o = scene.CreateObject("a");
    auto& r = o->AddComponent<Recorder>();
    Handle<Object> ho(o);
    Handle<Recorder> hr(&r);
    scene.Destroy(o);
    // Still there for the rest of this frame.
    EXPECT_TRUE(ho);
    EXPECT_EQ(o->name(), "a");
    EXPECT_TRUE(o->IsDestroying());
    scene.Destroy(o);  // a second destroy is harmless
    // After this frame the raw pointers to the object and its component must not be used; only the
    // handles can still be asked.
    Frames(1);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(ObjectLifecycle, ChildrenGoWithTheirParent) {
    Object* p = scene.CreateObject("p");
    Object* c = scene.CreateObject("c", p);
    Object* g = scene.CreateObject("g", c);
    g->AddComponent<Recorder>();
    Handle<Object> hc(c), hg(g);
    // Only the top object is named, so the grandchild must be reached through its parent. The
    // count of 1 also shows that it isn't destroyed once for each ancestor.
    scene.Destroy(p);
    Frames(1);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hg);
    EXPECT_EQ(std::count(log.begin(), log.end(), "g.OnDestroy"), 1);
}

TEST_F(ObjectLifecycle, HandlesReadNoneFromListRoutineAndTweenCallback) {
    Object* host = scene.CreateObject("host");
    auto& hostComp = host->AddComponent<Recorder>();
    Object* target = scene.CreateObject("target");
    std::vector<Handle<Object>> list{Handle<Object>(target)};

    struct Seen {
        bool routineSawNone = false;
        bool tweenSawNone = false;
    } seen;
    // The handle and the result pointer are parameters because a coroutine copies those into its
    // own frame, while captures would stay in the lambda object. The handle is asked only after
    // two waits, when the target is gone.
    auto watch = [](Handle<Object> t, Seen* s) -> eng::Routine {
        co_await eng::NextFrame();
        co_await eng::NextFrame();
        s->routineSawNone = !t;
    };
    hostComp.StartRoutine(watch(Handle<Object>(target), &seen));
    Handle<Object> ht(target);
    // The tween and the routine belong to the host, not the target, so they outlive the
    // destruction and get to look at their handles. The callback holds its own copy of the handle.
    eng::Tweens::Value(host, 0, 1, 2 * testing_support::kFrame, [](float) {})
        .OnComplete([ht, &seen] { seen.tweenSawNone = !ht; });

    scene.Destroy(target);
    // Three frames cover both the two waits of the routine and the tween's length of two frames.
    Frames(3);
    EXPECT_FALSE(list[0]);
    EXPECT_TRUE(seen.routineSawNone);
    EXPECT_TRUE(seen.tweenSawNone);
}

TEST_F(ObjectLifecycle, AHandleMovedOntoItselfOrAnotherKeepsItsTarget) {
    Object* o = scene.CreateObject("Kept");
    std::vector<Handle<Object>> list{Handle<Object>(o), Handle<Object>(o)};
    Handle<Object>& first = list[0];
    // Both sides are the same element. A move that copied the target and then emptied its source
    // would leave this handle with nothing.
    first = std::move(list[0]);  // as a compaction that finds nothing to close up does
    EXPECT_EQ(first.get(), o);
    list[0] = std::move(list[1]);
    EXPECT_EQ(list[0].get(), o);
    // The handle that was moved onto must still follow its object, so it has to read null once the
    // object goes, not keep a stale pointer.
    scene.Destroy(o);
    Frames(1);
    EXPECT_EQ(list[0].get(), nullptr);
}

namespace {
class Marker : public Component {};
class SubMarker : public Marker {};
}  // namespace

TEST_F(ObjectLifecycle, GetComponentFollowsComponentsComingAndGoing) {
    Object* o = scene.CreateObject("Holder");
    // The same lookups are repeated after every change, so an answer remembered from before,
    // including this null, would be caught.
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);  // asked before there is one
    auto& sub = o->AddComponent<SubMarker>();
    EXPECT_EQ(o->GetComponent<Marker>(), &sub);  // found as its base too
    EXPECT_EQ(o->GetComponent<SubMarker>(), &sub);
    auto& plain = o->AddComponent<Marker>();
    EXPECT_EQ(o->GetComponent<Marker>(), &sub);  // still the first one
    scene.Destroy(&sub);
    scene.Destroy(&sub);  // asked twice: goes once
    EXPECT_EQ(o->GetComponent<Marker>(), &sub);  // readable until the frame ends
    Frames(1);
    // With the first match gone, the lookup moves on to the next one. The plain Marker doesn't
    // answer for SubMarker, since a base object is not its derived type.
    EXPECT_EQ(o->GetComponent<Marker>(), &plain);
    EXPECT_EQ(o->GetComponent<SubMarker>(), nullptr);
}

TEST_F(ObjectLifecycle, AwakeInsideInstantiateStartAfterSpawnerReturns) {
    eng::Data t = eng::Data::Parse(R"({"name": "Spawned",
        "components": [{"type": "Recorder", "value": 3}],
        "children": [{"name": "Kid", "components": [{"type": "Recorder"}]}]})",
                                   "test");
    eng::Assets::AddTemplate("LifecycleSpawn", t);
    Object* o = scene.Instantiate("LifecycleSpawn");
    // No frame has run yet: Awake and OnEnable come inside the call, finished for the parent
    // before the child begins.
    EXPECT_EQ(log, (std::vector<std::string>{"Spawned.Awake", "Spawned.OnEnable", "Kid.Awake",
                                             "Kid.OnEnable"}));
    auto* r = o->GetComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->value, 3);
    r->value = 9;  // set right after instantiate: Start sees it
    // Drops the wake-up notes, so that index 0 is the first thing the next frame does.
    log.clear();
    Frames(1);
    EXPECT_EQ(r->valueSeenInStart, 9);
    // Guards the indexing below. Two starts and two updates make four entries, with both starts
    // ahead of the first update.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "Spawned.Start");
    EXPECT_EQ(log[1], "Kid.Start");
    EXPECT_EQ(log[2], "Spawned.Update");  // start comes before the first frame step
}

TEST_F(ObjectLifecycle, FrameStepsRunInCreationOrderAlsoAtTimeScaleZero) {
    for (const char* n : {"one", "two", "three"}) scene.CreateObject(n)->AddComponent<Recorder>();
    // Uses up the Start calls, so the compared frame holds updates alone.
    Frames(1);
    log.clear();
    eng::Time::timeScale = 0;
    // A scale of 0 stops time, not frames: Update still runs once for each component, with a delta
    // of 0.
    Frames(1);
    EXPECT_EQ(eng::Time::deltaTime, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"one.Update", "two.Update", "three.Update"}));
}

// Steps only in its late pass.
class LateRecorder : public Component {
public:
    void LateUpdate() override { Note(name() + ".Late"); }
};

TEST_F(ObjectLifecycle, StepsKeepCreationOrderAmongComponentsWithoutSteps) {
    // Components without frame steps in between (the scene stops asking those), one added
    // later, one destroyed, one late step: the order of the rest never changes.
    scene.CreateObject("one")->AddComponent<Recorder>();
    scene.CreateObject("quiet")->AddComponent<Marker>();
    Object* two = scene.CreateObject("two");
    two->AddComponent<Recorder>();
    two->AddComponent<LateRecorder>();
    scene.CreateObject("hush")->AddComponent<Marker>();
    Object* three = scene.CreateObject("three");
    auto& r3 = three->AddComponent<Recorder>();
    Frames(2);
    log.clear();
    scene.CreateObject("four")->AddComponent<Recorder>();
    // Only the component is destroyed here; its object stays in the scene.
    scene.Destroy(&r3);
    Frames(1);  // four starts and steps; three steps in the frame it goes
    log.clear();
    Frames(1);
    // The late pass follows the whole update pass, so two.Late comes after four.Update although
    // its object was created earlier.
    EXPECT_EQ(log, (std::vector<std::string>{"one.Update", "two.Update", "four.Update",
                                             "two.Late"}));
    // A component switched off and on again steps again, in its place.
    two->GetComponent<Recorder>()->SetEnabled(false);
    Frames(1);
    two->GetComponent<Recorder>()->SetEnabled(true);
    // Cleared after switching back on, which removes the enable and disable notes together with
    // the frame that ran without this component.
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"one.Update", "two.Update", "four.Update",
                                             "two.Late"}));
}

TEST_F(ObjectLifecycle, DeactivationDisablesChildrenAndStopsFrameSteps) {
    Object* p = scene.CreateObject("p");
    Object* c = scene.CreateObject("c", p);
    auto& rc = c->AddComponent<Recorder>();
    Frames(1);
    log.clear();
    // The parent has no recorder, so the single note comes from the child. It is there before any
    // frame runs, and the child's own active flag stays true: only its effective state changes.
    p->SetActive(false);
    EXPECT_EQ(log, std::vector<std::string>{"c.OnDisable"});
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    int before = rc.updates;
    Frames(2);
    EXPECT_EQ(rc.updates, before);
    p->SetActive(true);
    EXPECT_EQ(log.back(), "c.OnEnable");
}

TEST_F(ObjectLifecycle, ObjectsInstantiatedInactiveAwakeWhenFirstActivated) {
    eng::Assets::AddTemplate("LifecycleHidden", eng::Data::Parse(R"({"name": "H", "children": [
        {"name": "Off", "active": false, "components": [{"type": "Recorder"}]}]})",
                                                                  "test"));
    Object* o = scene.Instantiate("LifecycleHidden");
    EXPECT_TRUE(log.empty());
    // Being created inactive held back Awake as well as OnEnable, and activation now raises both
    // at once, without a frame.
    o->FindChild("Off")->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"Off.Awake", "Off.OnEnable"}));
}

TEST_F(ObjectLifecycle, ReparentingKeepsWorldPosition) {
    Object* a = scene.CreateObject("a");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetLocalScale({2, 2, 1});
    Object* b = scene.CreateObject("b");
    b->transform().SetPosition({12, 4, 1});
    // The local position is recomputed to keep the world one: x is (12 - 10) / 2 = 1. With the
    // parent at 0 the child then sits at 0 + 1 * 2 = 2, and with scale -1 at -1.
    b->SetParent(a);
    EXPECT_NEAR(b->transform().position().x, 12, 1e-5);
    EXPECT_NEAR(b->transform().position().y, 4, 1e-5);
    EXPECT_NEAR(b->transform().localPosition().x, 1, 1e-5);
    a->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(b->transform().position().x, 2, 1e-5);
    // A mirrored parent mirrors its children.
    a->transform().SetLocalScale({-1, 1, 1});
    EXPECT_NEAR(b->transform().position().x, -1, 1e-5);
}

TEST_F(ObjectLifecycle, ComponentLookupsByExactAndBaseType) {
    struct Derived : Recorder {};
    Object* p = scene.CreateObject("p");
    Object* c = scene.CreateObject("c", p);
    // The parent object holds no component, so the lookup through children has to descend, and the
    // lookup through parents can only succeed by starting at the object itself.
    c->AddComponent<Derived>();
    EXPECT_NE(c->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(p->GetComponentInChildren<Derived>(), nullptr);
    EXPECT_EQ(p->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(c->GetComponentInParent<Recorder>(), nullptr);
    struct Other : Component {};
    EXPECT_EQ(c->GetComponent<Other>(), nullptr);
}

TEST_F(ObjectLifecycle, ComponentAddedWhileInactiveWakesOnActivation) {
    Object* o = scene.CreateObject("late");
    o->SetActive(false);
    o->AddComponent<Recorder>();
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frames(1);
    // The object has been through Start by now. Its OnDestroy must be the last note, with nothing
    // raised after it.
    scene.Destroy(o);
    Frames(1);
    EXPECT_EQ(log.back(), "late.OnDestroy");
}

TEST_F(ObjectLifecycle, HierarchyActivityFollowsParentsThroughMovesAndTemplates) {
    Object* a = scene.CreateObject("a");
    Object* b = scene.CreateObject("b", a);
    Object* c = scene.CreateObject("c", b);
    a->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    Object* d = scene.CreateObject("d", c);  // born under an inactive parent
    EXPECT_FALSE(d->activeInHierarchy());
    // The object's own flag was never switched off, so leaving the inactive parent makes it active
    // again, along with the child below it.
    c->SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_TRUE(d->activeInHierarchy());
    // Switched off while its parent is already off, so nothing visible changes yet. When the
    // parent returns, this object must stay inactive because of its own flag.
    b->SetActive(false);
    a->SetActive(true);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(b->activeInHierarchy());
    c->SetParent(b);
    EXPECT_FALSE(d->activeInHierarchy());
    eng::Assets::AddTemplate("LifecycleNested", eng::Data::Parse(R"({"name": "N", "children": [
        {"name": "Off", "active": false, "children": [{"name": "Deep"}]}]})",
                                                                  "test"));
    Object* n = scene.Instantiate("LifecycleNested");
    EXPECT_TRUE(n->activeInHierarchy());
    // Deep sets no flag itself and is inactive only because Off is.
    EXPECT_FALSE(n->Find("Off/Deep")->activeInHierarchy());
}
