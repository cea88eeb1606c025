/*
 * Plays tweens on scene objects by stepping whole frames, then checks the values reached, the
 * completion callbacks and how many tweens still live. A frame counts as a sixtieth of a second,
 * so a 1 s tween is halfway after Frames(30) and ends on the 60th. The static Tweens calls start a
 * tween and give back a handle for settings and for killing it later; the scene's runner advances
 * it with the frames and keeps the counts that the kill tests read. Callbacks reach test locals by
 * reference, so no frame may run a live tween after those locals are gone.
 */
#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/animation/tween.hpp"
#include "support/test_scene.hpp"

using eng::Ease;
using eng::Tweens;
using testing_support::SceneTest;

namespace {
class TweenTest : public SceneTest {};
}  // namespace

TEST_F(TweenTest, CompletesAtItsDurationWithItsEaseAndFiresOnce) {
    // The x expected halfway from 0 to 10: OutQuad gives 1 - 0.5² = 0.75, so 7.5, and InQuad gives
    // 0.5² = 0.25, so 2.5. Linear and InOutQuad both pass through 5.
    struct Case {
        Ease ease;
        float atHalf;
    } cases[] = {{Ease::Linear, 5.0f}, {Ease::OutQuad, 7.5f}, {Ease::InQuad, 2.5f}, {Ease::InOutQuad, 5.0f}};
    for (const auto& c : cases) {
        eng::Object* o = scene.CreateObject("o");
        int completions = 0;
        Tweens::Move(o, {10, 0, 0}, 1.0f).SetEase(c.ease).OnComplete([&] { ++completions; });
        Frames(30);
        EXPECT_NEAR(o->transform().position().x, c.atHalf, 0.05f);
        // 30 + 29 = 59 frames is one short of the full second, so the callback must still be
        // silent; the next frame ends the tween.
        Frames(29);
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(o->transform().position().x, 10);
        // Extra frames would show up a finished tween that completes a second time.
        Frames(10);
        EXPECT_EQ(completions, 1);
        scene.Destroy(o);
        Frames(1);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    eng::Object* o = scene.CreateObject("o");
    // The scale runs from 1 to 3 with no ease set. A linear tween would be at 2 halfway, so 2.5
    // tells the two apart.
    Tweens::Scale(o, 3.0f, 1.0f);
    Frames(30);
    EXPECT_NEAR(o->transform().localScale().x, 1 + 2 * 0.75f, 0.05f);
}

TEST_F(TweenTest, DestroyedTargetKillsItWithoutCompleting) {
    eng::Object* o = scene.CreateObject("o");
    bool completed = false;
    // The handle outlives the target, so it can still be asked whether the tween runs. The 60
    // frames below go well past the 30 that 0.5 s needs.
    auto h = Tweens::Move(o, {1, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
    Frames(5);
    scene.Destroy(o);
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, LoopsAndKillWithComplete) {
    eng::Object* o = scene.CreateObject("o");
    int done = 0;
    // The duration is that of one leg: 30 frames out to x = 1, then 30 back to 0. OnComplete fires
    // once after both legs, not once per leg.
    Tweens::MoveBy(o, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, eng::LoopType::Yoyo).OnComplete([&] { ++done; });
    Frames(30);
    EXPECT_NEAR(o->transform().position().x, 1, 1e-3);
    Frames(15);
    EXPECT_NEAR(o->transform().position().x, 0.5, 0.02);
    Frames(15);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(o->transform().position().x, 0, 1e-3);

    eng::Object* p = scene.CreateObject("p");
    int restarts = 0;
    // One turn takes 15 frames, so 100 frames cover six full passes without a completion. Only
    // Kill(true) ends it, which sets the end value and fires the callback.
    auto endless = Tweens::Rotate(p, 720, 0.25f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++restarts; });
    Frames(100);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(restarts, 0);
    endless.Kill(true);
    EXPECT_EQ(restarts, 1);
    EXPECT_FLOAT_EQ(p->transform().localRotation(), 720);  // no wrapping at 360

    eng::Object* q = scene.CreateObject("q");
    bool fired = false;
    auto k = Tweens::Move(q, {5, 0, 0}, 1).OnComplete([&] { fired = true; });
    Frames(10);
    k.Kill(false);
    Frames(100);
    EXPECT_FALSE(fired);
    EXPECT_LT(q->transform().position().x, 5);
}

TEST_F(TweenTest, FrozenAtTimeScaleZeroUnlessRealTime) {
    eng::Object* o = scene.CreateObject("o");
    eng::Object* r = scene.CreateObject("r");
    Tweens::MoveX(o, 1, 0.5f);
    Tweens::MoveX(r, 1, 0.5f).SetRealTime();
    // Set after both tweens were started, so a tween already running must heed it. Either would
    // need only 30 of the 60 frames.
    eng::Time::timeScale = 0;
    Frames(60);
    EXPECT_FLOAT_EQ(o->transform().position().x, 0);
    EXPECT_FLOAT_EQ(r->transform().position().x, 1);
}

TEST_F(TweenTest, ShakeReturnsToItsStartAndDelayWaits) {
    eng::Object* o = scene.CreateObject("o");
    o->transform().SetLocalScale({1, 1, 1});
    Tweens::ShakeScale(o, 0.5f, {1, 1, 1}, 10, 90, true);
    // Frame 10 is inside the 30-frame shake and frame 35 is past it, when the scale must be back
    // exactly where it began.
    Frames(10);
    EXPECT_NE(o->transform().localScale(), (eng::Vec3{1, 1, 1}));
    Frames(25);
    EXPECT_EQ(o->transform().localScale(), (eng::Vec3{1, 1, 1}));

    bool called = false;
    // A delay needs no target. 0.25 s is 15 frames, so it is still waiting after 14.
    Tweens::Delay(nullptr, 0.25f, [&] { called = true; });
    Frames(14);
    EXPECT_FALSE(called);
    Frames(1);
    EXPECT_TRUE(called);
}

namespace {
// Takes its object's tweens down with it, as a label that fades out does.
class KillsItsTweensOnDestroy : public eng::Component {
public:
    void OnDestroy() override { Tweens::KillAll(&object()); }
};
}  // namespace

// Killing one target's tweens looks only at that target's: the others run on in the order they
// were added, completing kills fire in that order, and targets with none cost no look at all.
TEST_F(TweenTest, KillAllLooksOnlyAtTheTargetsOwnTweensInOrder) {
    auto& runner = scene.tweens();
    std::vector<eng::Object*> objs;
    for (int i = 0; i < 3; ++i) objs.push_back(scene.CreateObject("o" + std::to_string(i)));
    eng::Object* idle = scene.CreateObject("idle");
    std::vector<std::string> done;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3; ++i) {
            std::string name = std::string(1, static_cast<char>('a' + i)) + std::to_string(round);
            // The name is copied into the callback because the string dies with this loop pass,
            // while the callback runs much later. Round 0 lasts 30 frames and round 1 lasts 36.
            Tweens::Value(objs[i], 0, 1, 0.5f + 0.1f * round, [](float) {}).OnComplete([&done, name] {
                done.push_back(name);
            });
        }
    EXPECT_EQ(runner.CountOf(objs[0]), 2u);
    const auto before = runner.KillVisits();
    for (int i = 0; i < 1000; ++i) Tweens::KillAll(idle);
    EXPECT_EQ(runner.KillVisits(), before);

    // Completing kills fire in the order the tweens were added; a tween its callback adds to the
    // same target goes too.
    Tweens::Value(objs[1], 0, 1, 5, [](float) {}).OnComplete([&] {
        // The callback runs inside KillAll and adds a tween while the target's list is being
        // worked through, so that walk has to cope with the list growing. The four visits counted
        // below are b0, b1, b2 and b3.
        done.push_back("b2");
        Tweens::Delay(objs[1], 5, [&] { done.push_back("b3"); });
    });
    Tweens::KillAll(objs[1], true);
    EXPECT_EQ(done, (std::vector<std::string>{"b0", "b1", "b2", "b3"}));
    EXPECT_EQ(runner.KillVisits(), before + 4);
    EXPECT_EQ(runner.CountOf(objs[1]), 0u);
    done.clear();
    Frames(1);
    const auto afterFrame = runner.KillVisits();
    Tweens::KillAll(objs[1]);
    EXPECT_EQ(runner.KillVisits(), afterFrame);  // its dead ones were dropped with the frame
    // Both a0 and c0 end on the same frame and keep the order they were added in; a1 and c1 follow
    // six frames later.
    Frames(60);
    EXPECT_EQ(done, (std::vector<std::string>{"a0", "c0", "a1", "c1"}));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(TweenTest, AKilledTargetsTweensDieWithoutCompletingAndOthersRunOn) {
    eng::Object* dying = scene.CreateObject("dying");
    dying->AddComponent<KillsItsTweensOnDestroy>();
    eng::Object* other = scene.CreateObject("other");
    int dyingDone = 0, otherDone = 0;
    Tweens::Move(dying, {5, 0, 0}, 1).OnComplete([&] { ++dyingDone; });
    // Two tweens of different length on one target: by the end 71 frames have passed, beyond both
    // the 30 and the 60 they need, so a survivor would have counted.
    Tweens::Delay(dying, 0.5f, [&] { ++dyingDone; });
    Tweens::Move(other, {5, 0, 0}, 1).OnComplete([&] { ++otherDone; });
    Frames(10);
    EXPECT_EQ(scene.tweens().CountOf(dying), 2u);
    scene.Destroy(dying);
    Frames(1);
    EXPECT_EQ(scene.tweens().CountOf(dying), 0u);
    Frames(60);
    EXPECT_EQ(dyingDone, 0);
    EXPECT_EQ(otherDone, 1);
    EXPECT_FLOAT_EQ(other->transform().position().x, 5);
    EXPECT_EQ(scene.tweens().Count(), 0u);
}
