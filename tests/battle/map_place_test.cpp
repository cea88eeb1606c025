/*
 * Checks the geometry of a single map place, then how places relate to one another, and finally
 * how a platform object cuts its points into groups. The places are built by a helper that sorts
 * the points by x and computes the bounds, so the queries run on a finished record without a
 * scene. Expected values are worked out by hand from short lines such as x 0 to 10. The random
 * queries are checked by range over many seeded draws.
 */
#include <gtest/gtest.h>

#include "battle/world/map_place.hpp"
#include "battle/world/platform_object.hpp"
#include "engine/core/random.hpp"

using eng::Vec2;

namespace {
// Points are sorted before the bounds are computed, so a line may be given in either direction.
// The sort looks at x alone and is not stable, so two points sharing an x but differing in y could
// come out in either order.
MapPlace Place(std::vector<Vec2> pts) {
    MapPlace p;
    p.points = std::move(pts);
    std::sort(p.points.begin(), p.points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    p.ComputeBounds();
    return p;
}
void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
}
}  // namespace

TEST(MapPlace, BoundsAreTheSameWhateverTheInputOrder) {
    MapPlace a = Place({{0, 0}, {5, 1}, {10, 0}});
    MapPlace b = Place({{10, 0}, {5, 1}, {0, 0}});
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.minX, 0);
    EXPECT_EQ(a.maxX, 10);
    EXPECT_EQ(a.maxY, 1);
    EXPECT_EQ(b.bounds.width, 10);
    EXPECT_EQ(b.bounds.height, 1);
    // A fresh record has its bounds inside out, the minimum huge and the maximum hugely negative,
    // so that a first ordinary point replaces both.
    MapPlace fresh;
    EXPECT_EQ(fresh.minX, 2147483648.0f);
    EXPECT_EQ(fresh.maxY, -2147483648.0f);
}

// End points lie 2 units in from the ends, so a line of x 0 to 10 gives 2 and 8. The "near" query
// picks the closer one and the "for" query the farther one, and both go right at the exact middle,
// x 5. Clamping keeps an x inside the line but takes y from the line: (3, 4) becomes (3, 0).
TEST(MapPlace, EndPointQueries) {
    MapPlace p = Place({{0, 0}, {10, 0}});
    struct Case {
        const char* what;
        Vec2 got, want;
    } cases[] = {
        {"near, left half", p.GetEndPointNear(2, 0), {2, 0}},
        {"near, middle goes right", p.GetEndPointNear(5, 0), {8, 0}},
        {"for, left of place", p.GetEndPointFor(-3, 0), {8, 0}},
        {"for, right of place", p.GetEndPointFor(12, 0), {2, 0}},
        {"for, inside near left", p.GetEndPointFor(1, 0), {8, 0}},
        {"for, inside near right", p.GetEndPointFor(9, 0), {2, 0}},
        {"for, exact middle", p.GetEndPointFor(5, 0), {8, 0}},
        {"clamp inside keeps x", p.ClampPoint(3, 4), {3, 0}},
        {"clamp past right end", p.ClampPoint(15, 0), {8, 0}},
        {"clamp before left end", p.ClampPoint(-1, 0), {2, 0}},
        {"clamp tie goes right", p.ClampPoint(5, 0), {5, 0}},
    };
    // The queries have already run while the table was built; this loop just compares, and the
    // trace names the failing row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(c.got, c.want);
    }
}

// With both ends on one point there is no length to divide by, so the direction must be zero. The
// 2 unit inset then moves nothing and both queries return the point itself.
TEST(MapPlace, CoincidentEndsGiveNoDirection) {
    MapPlace p = Place({{3, 1}, {3, 1}});
    EXPECT_EQ(p.Direction(), (Vec2{}));
    ExpectNear(p.GetEndPointNear(0, 0), {3, 1});
    ExpectNear(p.GetEndPointFor(9, 9), {3, 1});
}

TEST(MapPlace, RandomPointsFallInTheirShares) {
    eng::Random::Seed(3);
    MapPlace p = Place({{0, 0}, {100, 0}});
    for (int i = 0; i < 200; ++i) {
        // On a line of 100 the middle is 50, so x 60 belongs to the right half and draws 70 to 80;
        // x 10 draws the mirrored 20 to 30.
        float r = p.GetRandomPointNear(60, 0).x;
        EXPECT_GE(r, 70);
        EXPECT_LE(r, 80);
        float l = p.GetRandomPointNear(10, 0).x;
        EXPECT_GE(l, 20);
        EXPECT_LE(l, 30);
        float m = p.GetRandomMiddlePoint().x;
        EXPECT_GE(m, 40);
        EXPECT_LE(m, 60);
    }
}

TEST(MapPlace, RelationsBetweenPlaces) {
    MapPlace ground = Place({{0, 0}, {20, 0}});
    MapPlace ledge = Place({{12, 5}, {30, 5}});
    MapPlace farLeft = Place({{-40, 0}, {-30, 0}});
    MapPlace overlapping = Place({{5, -1}, {15, 1}});
    // Both ends are exclusive: 0 and 20 are outside, 19.9 is inside.
    EXPECT_FALSE(ground.ContainsX(0, 0));
    EXPECT_FALSE(ground.ContainsX(20, 0));
    EXPECT_TRUE(ground.ContainsX(19.9f, 0));
    EXPECT_TRUE(ledge.IsAbove(ground));
    EXPECT_FALSE(ground.IsAbove(ledge));
    EXPECT_TRUE(ground.IsDisjointX(farLeft));
    EXPECT_FALSE(ground.IsDisjointX(ledge));
    EXPECT_TRUE(ground.IsWithinGap(overlapping, 0.001f, 0.001f));
    // The gap between x -30 and x 0 is exactly 30 and the limit is strict, so 31 passes and 30
    // does not. Overlapping places pass with almost no allowance.
    EXPECT_TRUE(ground.IsWithinGap(farLeft, 31, 1));
    EXPECT_FALSE(ground.IsWithinGap(farLeft, 30, 1));
    // Reachable from below: a ledge over the middle that runs past one of the ground's ends.
    EXPECT_TRUE(ground.CanReachUp(Place({{8, 5}, {30, 5}})));
    EXPECT_TRUE(ground.CanReachUp(Place({{-5, 6}, {15, 6}})));
    EXPECT_FALSE(ground.CanReachUp(ledge));  // starts right of the middle
    EXPECT_FALSE(ledge.CanReachUp(ground));  // not above
    // Ends at x 4, short of the ground's middle at 10, so it hangs over the left edge without
    // being reachable from below.
    MapPlace highLeft = Place({{-10, 6}, {4, 6}});
    EXPECT_FALSE(ground.CanReachUp(highLeft));
    EXPECT_TRUE(ground.IsAboveNearEdge(highLeft));
    MapPlace highMiddle = Place({{8, 6}, {12, 6}});
    EXPECT_FALSE(ground.IsAboveNearEdge(highMiddle));
}

// Ten points at the default setting give groups of 4, 4 and 2; the short last group is kept, but
// Validate answers false. Fives divide ten evenly and pass, and -1 is accepted too.
TEST(PlatformObject, CutsPointsIntoPlatforms) {
    PlatformObject p;
    for (int i = 0; i < 10; ++i) p.PlatformPoints.push_back({static_cast<float>(i), 0});
    auto groups = p.GetPlatforms();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].size(), 4u);
    EXPECT_EQ(groups[1].size(), 4u);
    EXPECT_EQ(groups[2].size(), 2u);
    EXPECT_FALSE(p.Validate());
    p.pointsPerPlatform = -1;
    EXPECT_TRUE(p.Validate());
    p.pointsPerPlatform = 5;
    EXPECT_TRUE(p.Validate());
}
