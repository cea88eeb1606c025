// A computer unit's walk over the map's places: which places it crosses, where each leg ends,
// and when it walks to the edge of its place and jumps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/states/fly_state.hpp"
#include "combat/states/walk_state.hpp"
#include "fight_fixture.hpp"

namespace {

using eng::Vec2;
using eng::Vec3;

class WalkPathTest : public fight_testing::FightTest {
  protected:
    // Walks until the walk is over (or a frame limit), noting every distinct leg end.
    std::vector<Vec2> WalkOut(Unit& u, int maxFrames = 600) {
        std::vector<Vec2> legs;
        WalkState& walk = *Fsm(u).mWalkState;
        for (int i = 0; i < maxFrames && Fsm(u).HasActiveState<WalkState>(); ++i) {
            Vec2 leg = walk.legTarget.xy();
            if (legs.empty() || std::fabs(legs.back().x - leg.x) > 1e-3f ||
                std::fabs(legs.back().y - leg.y) > 1e-3f)
                legs.push_back(leg);
            Frames(1);
        }
        return legs;
    }
    static std::vector<float> Xs(const std::vector<Vec2>& points) {
        std::vector<float> xs;
        for (Vec2 p : points) xs.push_back(p.x);
        return xs;
    }
};

// ------------------------------------------------------------------------------ the path table

TEST_F(WalkPathTest, ThePathRunsFromTheStartPlaceToTheDestinationOverChainsAndTopPlaces) {
    // Four top-level places; the second and the fourth carry chains of sub-places.
    for (int i = 0; i < 4; ++i) {
        eng::Object* top = AddPlace({{i * 40.0f, 0}, {i * 40.0f + 30, 0}});
        int chain = i == 1 ? 3 : i == 3 ? 2 : 0;
        for (int k = 0; k < chain; ++k)
            AddSubPlace(top, {{i * 40.0f, 6.0f * (k + 1)}, {i * 40.0f + 30, 6.0f * (k + 1)}});
    }
    BuildPlaces();
    auto name = [this](const MapPlace* p) -> std::string {
        if (!p->parent) return "top" + std::to_string(p->index);
        return "top" + std::to_string(p->parent->index) + ".sub" + std::to_string(p->index);
    };
    struct Case {
        const char* what;
        MapPlace* start;
        MapPlace* dest;
        std::vector<std::string> path;
    };
    const std::vector<Case> cases = {
        {"sub-places of one chain, downward",
         &Sub(1, 2),
         &Sub(1, 0),
         {"top1.sub2", "top1.sub1", "top1.sub0"}},
        {"sub-places of one chain, upward",
         &Sub(1, 0),
         &Sub(1, 2),
         {"top1.sub0", "top1.sub1", "top1.sub2"}},
        {"a sub-place to a sub-place of another chain",
         &Sub(1, 1),
         &Sub(3, 1),
         {"top1.sub1", "top1.sub0", "top1", "top2", "top3", "top3.sub0", "top3.sub1"}},
        {"a top place to a sub-place",
         &Top(0),
         &Sub(3, 0),
         {"top0", "top1", "top2", "top3", "top3.sub0"}},
        {"a sub-place to a top place",
         &Sub(3, 1),
         &Top(0),
         {"top3.sub1", "top3.sub0", "top3", "top2", "top1", "top0"}},
        {"top places leftward", &Top(2), &Top(0), {"top2", "top1", "top0"}},
        {"top places, next door", &Top(1), &Top(2), {"top1", "top2"}},
    };
    Unit& u = Walker({5, 0.05f}, 1);
    WalkState& walk = *Fsm(u).mWalkState;
    for (const Case& c : cases) {
        walk.startPlace = c.start;
        walk.destPlace = c.dest;
        walk.BuildPath();
        std::vector<std::string> got;
        for (const MapPlace* p : walk.path) got.push_back(name(p));
        EXPECT_EQ(got, c.path) << c.what;
    }
}

// ------------------------------------------------------------------------------ legs

TEST_F(WalkPathTest, OnItsOwnPlaceTheUnitWalksStraightToTheGroundUnderThePoint) {
    AddPlace({{-20, 0}, {20, 0}});
    BuildPlaces();
    Unit& u = Walker({-10, 0.05f}, 1);
    Fsm(u).WalkTo({8, 1.5f, 0});  // above the ground: the walk looks down for it
    WalkState& walk = *Fsm(u).mWalkState;
    ASSERT_TRUE(Fsm(u).HasActiveState<WalkState>());
    EXPECT_TRUE(walk.path.empty());
    EXPECT_EQ(walk.startPlace, &Top(0));
    EXPECT_EQ(walk.destPlace, &Top(0));
    EXPECT_NEAR(walk.destPoint.x, 8, 1e-4);
    EXPECT_NEAR(walk.destPoint.y, 0, 1e-4);
    EXPECT_EQ(u.currentAction, ActionType::Walk);

    std::vector<Vec2> legs = WalkOut(u);
    ASSERT_FALSE(Fsm(u).HasActiveState<WalkState>());
    EXPECT_EQ(Xs(legs), std::vector<float>{8});
    // It stops on the first frame within reach of the point, facing the way it went.
    float x = u.transform().position().x;
    EXPECT_GT(x, 6);
    EXPECT_LT(x, 6 + 100 / 10.0f / 60 + 1e-3f);
    EXPECT_EQ(u.faceX, 1);
    EXPECT_EQ(u.currentAction, ActionType::Idle);
}

TEST_F(WalkPathTest, AnAdjacentPlaceThatEndsThePathIsCrossedToItsFarEnd) {
    AddPlace({{-20, 0}, {0, 0}});
    AddPlace({{0.4f, 0}, {20.4f, 0}});  // touching: closer than 2 across
    BuildPlaces();
    Unit& u = Walker({-10, 0.05f}, 1);
    Fsm(u).WalkTo({10, 0, 0});
    std::vector<Vec2> legs = WalkOut(u);
    // Not the point asked for, but 2 in from the far end of the place it is on.
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_NEAR(legs[0].x, 18.4f, 1e-3);
    float x = u.transform().position().x;
    EXPECT_GT(x, 16.4f);
    EXPECT_LT(x, 16.6f);
    EXPECT_EQ(u.FindPlaceBelow(), &Top(1));
}

TEST_F(WalkPathTest, ASubPlaceChainIsWalkedPlaceByPlace) {
    eng::Object* top = AddPlace({{-20, 0}, {0, 0}});
    AddSubPlace(top, {{0.4f, 0}, {10, 0}});
    AddSubPlace(top, {{10.4f, 0}, {20, 0}});
    AddSubPlace(top, {{20.4f, 0}, {30, 0}});
    BuildPlaces();
    Unit& u = Walker({-10, 0.05f}, 1);
    Fsm(u).WalkTo({25, 0, 0});
    // Each place of the chain to its far end; the last one ends the walk.
    std::vector<Vec2> legs = WalkOut(u);
    std::vector<float> xs = Xs(legs);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 8, 1e-3);
    EXPECT_NEAR(xs[1], 18, 1e-3);
    EXPECT_NEAR(xs[2], 28, 1e-3);
    EXPECT_FALSE(Fsm(u).HasActiveState<WalkState>());
    EXPECT_EQ(u.FindPlaceBelow(), &Sub(0, 2));
}

TEST_F(WalkPathTest, AFarPlaceIsReachedByWalkingToTheEdgeAndJumping) {
    AddPlace({{-20, 0}, {0, 0}});
    AddPlace({{15, 0}, {35, 0}});  // 15 across: no step, and its near end is more than 8 away
    BuildPlaces();
    Unit& u = Walker({-10, 0.05f}, 1);
    Fsm(u).WalkTo({25, 0, 0});
    WalkState& walk = *Fsm(u).mWalkState;
    // First the edge of its own place, with the far place put back on the path.
    EXPECT_TRUE(walk.edgeWalk);
    EXPECT_NEAR(walk.legTarget.x, -2, 1e-4);
    ASSERT_EQ(walk.path.size(), 1u);
    EXPECT_EQ(walk.path.front(), &Top(1));

    std::vector<Vec2> legs = WalkOut(u);
    EXPECT_EQ(Xs(legs), std::vector<float>{-2});
    // At the edge the walk gives way to a jump onto the far place.
    EXPECT_TRUE(Fsm(u).HasState<FlyState>());
    EXPECT_FALSE(Fsm(u).HasState<WalkState>());
    EXPECT_FALSE(walk.edgeWalk);
    // The arc leaves from where the walk stopped (its first frame has already moved it on).
    float x = Fsm(u).mFlyState->mover.stepStart().x;
    EXPECT_GT(x, -4);
    EXPECT_LT(x, -3.8f);
}

TEST_F(WalkPathTest, ANearPlaceIsJumpedToAtOnce) {
    AddPlace({{-20, 0}, {0, 0}});
    AddPlace({{3, 0}, {23, 0}});  // its near end, 2 in, is less than 8 from the unit
    BuildPlaces();
    Unit& u = Walker({-1, 0.05f}, 1);
    Fsm(u).WalkTo({15, 0, 0});
    EXPECT_TRUE(Fsm(u).HasState<FlyState>());
    EXPECT_FALSE(Fsm(u).HasState<WalkState>());
    EXPECT_FALSE(Fsm(u).mWalkState->edgeWalk);
}

// ------------------------------------------------------------------------------ refusals

TEST_F(WalkPathTest, AWalkWithoutGroundUnderThePointIsRefused) {
    AddPlace({{-20, 0}, {20, 0}});
    // Ground that belongs to no place.
    eng::Object* stray = scene.CreateObject("Stray");
    stray->SetLayer(eng::Layers::FromName(BattleController::kGroundLayerName));
    stray->AddComponent<eng::EdgeCollider>().SetPoints({{40, 0}, {60, 0}});
    BuildPlaces();
    Unit& u = Walker({-10, 0.05f}, 1);
    struct Case {
        const char* what;
        Vec3 point;
    };
    const std::vector<Case> cases = {
        {"nothing below", {0, 30, 0}},
        {"ground deeper than 2 below the point", {0, 2.2f, 0}},
        {"ground of no place", {50, 0, 0}},
        {"off the map", {200, 0, 0}},
    };
    for (const Case& c : cases) {
        Fsm(u).WalkTo(c.point);
        EXPECT_FALSE(Fsm(u).HasActiveState<WalkState>()) << c.what;
        Frames(1);
        EXPECT_TRUE(Fsm(u).HasNoState()) << c.what;
    }
    EXPECT_NEAR(u.transform().position().x, -10, 1e-3);
}

TEST_F(WalkPathTest, AWalkingUnitIgnoresANewWalkUntilItsWalkEnds) {
    AddPlace({{-20, 0}, {20, 0}});
    BuildPlaces();
    Unit& u = Walker({-10, 0.05f}, 1);
    Fsm(u).WalkTo({10, 0, 0});
    Frames(3);
    Fsm(u).WalkTo({-15, 0, 0});
    EXPECT_NEAR(Fsm(u).mWalkState->destPoint.x, 10, 1e-4);
    WalkOut(u);
    Fsm(u).WalkTo({-15, 0, 0});
    EXPECT_NEAR(Fsm(u).mWalkState->destPoint.x, -15, 1e-4);
}

}  // namespace
