/*
 * Drives a jump on a test entity and checks both its path and the status codes it reports. Record
 * logs each code into statuses: 1 when a step starts, 2 once a step is past half time, 0 when the
 * whole jump is done. Start makes the first pass itself and later passes come as the scene steps,
 * so the frame time has to be set before Start.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/base_entity.hpp"
#include "core/jump.hpp"
#include "core/unit.hpp"
#include "support/test_scene.hpp"

namespace {
class JumpTest : public testing_support::SceneTest {
protected:
    BaseEntity& Entity() {
        eng::Object* o = scene.CreateObject("jumper");
        return o->AddComponent<BaseEntity>();
    }
    std::vector<int> statuses;
    Jump::Callback Record() {
        return [this](int s) { statuses.push_back(s); };
    }
};
}  // namespace

TEST_F(JumpTest, ArcPassByPassAtAQuarterSecondStep) {
    BaseEntity& e = Entity();
    scene.Step(0.25f);  // the frame time the first pass reads
    Jump j(&e);
    j.Start({4, 0, 0}, 5, 1, 1.0f, Record());
    // First pass inside Start: f = 0.25.
    EXPECT_EQ(statuses, std::vector<int>{1});
    // At f = 0.25 x is 4 * 0.25 = 1, and the lift is 5 * sin(0.25 * pi), about 3.54.
    EXPECT_NEAR(e.transform().position().x, 1, 1e-5);
    EXPECT_NEAR(e.transform().position().y, 5 * std::sin(0.25 * M_PI), 1e-5);
    scene.Step(0.25f);  // f = 0.5: full lift, no half report yet
    EXPECT_NEAR(e.transform().position().y, 5, 1e-5);
    EXPECT_EQ(statuses, std::vector<int>{1});
    scene.Step(0.25f);  // f = 0.75: half report
    EXPECT_EQ(statuses, (std::vector<int>{1, 2}));
    scene.Step(0.25f);  // f = 1: on the end point
    EXPECT_NEAR(e.transform().position().x, 4, 1e-5);
    EXPECT_NEAR(e.transform().position().y, 0, 1e-4);
    // Reaching f = 1 does not end the jump. The pass after it reports 0 and puts the entity
    // exactly on the target, hence the exact compare below.
    EXPECT_TRUE(j.running());
    scene.Step(0.25f);  // the step is over: on the target, done
    EXPECT_EQ(statuses, (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(j.running());
    EXPECT_EQ(e.transform().position(), (eng::Vec3{4, 0, 0}));
}

TEST_F(JumpTest, ZeroTimeLandsInsideStart) {
    BaseEntity& e = Entity();
    Jump j(&e);
    j.Start({3, 2, 0}, 5, 1, 0, Record());
    EXPECT_EQ(statuses, (std::vector<int>{1, 0}));
    EXPECT_EQ(e.transform().position(), (eng::Vec3{3, 2, 0}));
}

TEST_F(JumpTest, StopBeforeHalfTimeReportsNothingMore) {
    BaseEntity& e = Entity();
    Jump j(&e);
    j.Start({10, 0, 0}, 2, 1, 1.0f, Record());
    // Ten frames must stay short of half time, or a 2 would already be logged.
    Frames(10);
    j.Stop();
    eng::Vec3 at = e.transform().position();
    Frames(120);
    EXPECT_EQ(statuses, std::vector<int>{1});
    EXPECT_EQ(e.transform().position(), at);
}

TEST_F(JumpTest, HostDestroyedMidJumpEndsSilently) {
    BaseEntity& e = Entity();
    Jump j(&e);
    j.Start({10, 0, 0}, 2, 1, 1.0f, Record());
    Frames(5);
    // The Jump object outlives its host here, and the later frames must add neither a 2 nor a 0.
    scene.Destroy(&e.object());
    Frames(120);
    EXPECT_EQ(statuses, std::vector<int>{1});
}

TEST_F(JumpTest, TurnsAlongItsPathWhenAsked) {
    BaseEntity& e = Entity();
    Jump j(&e, true);
    j.Start({10, 0, 0}, 3, 1, 1.0f, Record());
    Frames(10);
    EXPECT_GT(e.transform().rotation(), 0);  // rising
    Frames(40);
    EXPECT_LT(e.transform().rotation(), 0);  // falling after the apex
}

TEST_F(JumpTest, SeveralStepsEachReportTheirStart) {
    BaseEntity& e = Entity();
    Jump j(&e);
    j.Start({6, 0, 0}, 1, 3, 0.3f, Record());
    Frames(60);
    // Each of the three steps gives 1 and 2, but the closing 0 comes once, after the last.
    EXPECT_EQ(statuses, (std::vector<int>{1, 2, 1, 2, 1, 2, 0}));
    EXPECT_EQ(e.transform().position(), (eng::Vec3{6, 0, 0}));
}
