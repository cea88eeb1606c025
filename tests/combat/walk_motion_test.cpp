// How fast walking and flying units move, and how a flyer ends its flight.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/states/walk_state.hpp"
#include "engine/animation/animator.hpp"
#include "fight_fixture.hpp"

namespace {

// Measures walkers and a flyer by stepping whole frames and comparing positions with speed times
// time, at a tenth of the move speed per second. Walkers need places, added and then built before
// they set off, while the flyer heads straight for its point.
class WalkMotionTest : public fight_testing::FightTest {};

TEST_F(WalkMotionTest, AWalkerCoversATenthOfItsMoveSpeedPerSecond) {
    AddPlace({{-60, 0}, {60, 0}});
    BuildPlaces();
    struct Case {
        int moveSpeed;
        // Added to the animation speed only: the third case plays at 150 / 200 + 0.7 + 0.25 = 1.7
        // but still covers 15 units in its second.
        float walkAdd;
    };
    const std::vector<Case> cases = {{50, 0}, {100, 0}, {150, 0.25f}};
    for (const Case& c : cases) {
        Unit& u = Walker({-40, 0.05f}, 1, c.moveSpeed);
        u.walkAdd = c.walkAdd;
        Frames(5);  // settle on the ground
        const eng::Vec3 before = u.transform().position();
        Fsm(u).WalkTo({40, 0, 0});
        // The walk's gait follows the move speed.
        EXPECT_NEAR(u.animator->speed(), c.moveSpeed / 200.0f + 0.7f + c.walkAdd, 1e-5)
            << c.moveSpeed;
        Frames(60);
        const float moved = u.transform().position().x - before.x;
        EXPECT_NEAR(moved, c.moveSpeed / 10.0f, 1e-2) << c.moveSpeed;
        EXPECT_NEAR(u.transform().position().y, before.y, 0.05f) << c.moveSpeed;
        scene.Destroy(&u.object());
        Frames(1);
    }
}

TEST_F(WalkMotionTest, AWalkerTurnsToFaceItsLeg) {
    AddPlace({{-30, 0}, {30, 0}});
    BuildPlaces();
    Unit& u = Walker({0, 0.05f}, 1);
    Fsm(u).WalkTo({-20, 0, 0});
    Frames(2);
    EXPECT_EQ(u.faceX, -1);
    EXPECT_LT(u.transform().position().x, 0);
}

TEST_F(WalkMotionTest, AFlyerGoesStraightAtThePointAndStopsWithinOne) {
    // No places at all: flyers do not need them.
    Unit& u = Walker({0, 10}, 1, 120, true);
    // Gravity would bend the straight line that the checks below assume.
    u.rb->SetGravityScale(0);
    const eng::Vec3 goal{30, 50, 0};
    Fsm(u).WalkTo(goal);
    ASSERT_TRUE(Fsm(u).HasActiveState<WalkState>());
    EXPECT_EQ(Fsm(u).mWalkState->flyTarget, goal);
    Frames(30);
    // Half a second at 12 a second along the line to the point.
    const eng::Vec3 at = u.transform().position();
    // From (0, 10) to (30, 50) is a 3-4-5 triangle, so 6 units along it lead to (3.6, 14.8).
    const float dx = 30, dy = 40, length = 50;
    EXPECT_NEAR(at.x, 6 * dx / length, 2e-2);
    EXPECT_NEAR(at.y, 10 + 6 * dy / length, 2e-2);
    EXPECT_EQ(u.faceX, 1);
    int frames = 0;
    // The frame limit keeps a flight that never ends from hanging the test; the assertion after
    // the loop then reports where the unit is.
    while (Fsm(u).HasActiveState<WalkState>() && frames < 600) {
        Frames(1);
        ++frames;
    }
    const eng::Vec3 end = u.transform().position();
    const float left =
        std::sqrt((goal.x - end.x) * (goal.x - end.x) + (goal.y - end.y) * (goal.y - end.y));
    ASSERT_FALSE(Fsm(u).HasActiveState<WalkState>()) << end.x << "," << end.y << "," << end.z;
    EXPECT_LT(left, 1);
    // A frame covers 12 / 60 = 0.2, so a flyer that stops on its first frame within 1 has more
    // than about 0.8 left. Less would mean that it flew on too long.
    EXPECT_GT(left, 1 - 12.0f / 60 - 1e-3f);
}

}  // namespace
