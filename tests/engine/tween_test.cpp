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
        Frames(29);
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(o->transform().position().x, 10);
        Frames(10);
        EXPECT_EQ(completions, 1);
        scene.Destroy(o);
        Frames(1);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    eng::Object* o = scene.CreateObject("o");
    Tweens::Scale(o, 3.0f, 1.0f);
    Frames(30);
    EXPECT_NEAR(o->transform().localScale().x, 1 + 2 * 0.75f, 0.05f);
}

TEST_F(TweenTest, DestroyedTargetKillsItWithoutCompleting) {
    eng::Object* o = scene.CreateObject("o");
    bool completed = false;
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
    eng::Time::timeScale = 0;
    Frames(60);
    EXPECT_FLOAT_EQ(o->transform().position().x, 0);
    EXPECT_FLOAT_EQ(r->transform().position().x, 1);
}

TEST_F(TweenTest, ShakeReturnsToItsStartAndDelayWaits) {
    eng::Object* o = scene.CreateObject("o");
    o->transform().SetLocalScale({1, 1, 1});
    Tweens::ShakeScale(o, 0.5f, {1, 1, 1}, 10, 90, true);
    Frames(10);
    EXPECT_NE(o->transform().localScale(), (eng::Vec3{1, 1, 1}));
    Frames(25);
    EXPECT_EQ(o->transform().localScale(), (eng::Vec3{1, 1, 1}));

    bool called = false;
    Tweens::Delay(nullptr, 0.25f, [&] { called = true; });
    Frames(14);
    EXPECT_FALSE(called);
    Frames(1);
    EXPECT_TRUE(called);
}
