/*
 * Answers geometric questions about one platform. The point pickers work on the straight line
 * between the first and last of the sorted points, ignoring bends, and throw when there are none.
 * The comparisons between places use the stored bounds instead, so ComputeBounds must run after
 * the points are filled.
 */
#include "battle/world/map_place.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/random.hpp"

using eng::Vec2;

Vec2 MapPlace::LeftEnd() const {
    if (points.empty()) throw std::logic_error("a map place without ground points has no ends");
    return points.front();
}

Vec2 MapPlace::RightEnd() const {
    if (points.empty()) throw std::logic_error("a map place without ground points has no ends");
    return points.back();
}

Vec2 MapPlace::Direction() const {
    Vec2 a = LeftEnd(), b = RightEnd();
    if (Vec2::Distance(a, b) <= 1e-5f) return {};
    return (b - a).Normalized();
}

Vec2 MapPlace::GetRandomPointNear(float x, float /*y*/) const {
    Vec2 a = LeftEnd(), b = RightEnd();
    float mid = (a.x + b.x) / 2;
    // With ends at x 0 and 10, an x of 6 gives a point between 7 and 8, and an x of 4 one between
    // 2 and 3.
    float t = x >= mid ? eng::Random::Range(0.7f, 0.8f) : eng::Random::Range(0.2f, 0.3f);
    return a + (b - a) * t;
}

Vec2 MapPlace::GetRandomMiddlePoint() const {
    Vec2 a = LeftEnd(), b = RightEnd();
    return a + (b - a) * eng::Random::Range(0.4f, 0.6f);
}

Vec2 MapPlace::GetEndPointNear(float x, float /*y*/) const {
    Vec2 a = LeftEnd(), b = RightEnd(), u = Direction();
    return x < (a.x + b.x) / 2 ? a + u * 2 : b - u * 2;
}

// Picks the end away from the given point, 2 units inward. With ends (0, 0) and (10, 0), x 12
// gives (2, 0) and x 3 gives (8, 0); a tie goes to the right end.
Vec2 MapPlace::GetEndPointFor(float x, float y) const {
    Vec2 a = LeftEnd(), b = RightEnd(), u = Direction();
    if (x > b.x) return a + u * 2;
    if (x < a.x) return b - u * 2;
    Vec2 p{x, y};
    return Vec2::Distance(p, a) > Vec2::Distance(p, b) ? a + u * 2 : b - u * 2;
}

Vec2 MapPlace::ClampPoint(float x, float y) const {
    Vec2 a = LeftEnd(), b = RightEnd(), u = Direction();
    Vec2 p{x, y};
    bool nearA = Vec2::Distance(p, a) < Vec2::Distance(p, b);  // ties go to the right end
    float outY = nearA ? a.y + 2 * u.y : b.y - 2 * u.y;
    // An x strictly between the ends is kept, while y comes from the nearer end's inset point.
    // With ends (0, 0) and (30, 40), the point (20, 5) becomes (20, 1.6).
    float outX = (x > a.x && x < b.x) ? x : (nearA ? a.x + 2 * u.x : b.x - 2 * u.x);
    return {outX, outY};
}

float MapPlace::GetRandomY() const { return eng::Random::Range(minY, maxY); }

bool MapPlace::ContainsX(float x, float /*y*/) const { return minX < x && x < maxX; }

bool MapPlace::IsAbove(const MapPlace& o) const { return minY > o.maxY; }

bool MapPlace::IsDisjointX(const MapPlace& o) const { return maxX < o.minX || minX > o.maxX; }

bool MapPlace::IsWithinGap(const MapPlace& o, float maxGapX, float maxGapY) const {
    // The gap on an axis is 0 when the ranges overlap: 0 to 10 against 13 to 20 gives 3. The test
    // is strict, so a limit of exactly 3 fails.
    float gx = std::max({minX - o.maxX, o.minX - maxX, 0.0f});
    float gy = std::max({minY - o.maxY, o.minY - maxY, 0.0f});
    return gx < maxGapX && gy < maxGapY;
}

// True when `o` lies wholly higher, spans this place's middle and reaches past at least one of its
// ends. For a place from 0 to 10, 3 to 20 passes but 2 to 8 does not.
bool MapPlace::CanReachUp(const MapPlace& o) const {
    if (!(maxY < o.minY)) return false;
    float m = MiddleX();
    if (o.maxX > m && minX > o.minX) return true;
    if (maxX < o.maxX) return m > o.minX;
    return false;
}

bool MapPlace::IsAboveNearEdge(const MapPlace& o) const {
    if (!(maxY < o.minY)) return false;
    float w = maxX - minX;
    // For a place from 0 to 20 the higher one must end before 5 or begin after 15; one lying
    // entirely off to the side passes too.
    return o.maxX - minX < w / 4 || o.minX - maxX > -w / 4;
}

// Only widens the limits, so a second call after points were removed keeps the old extent.
void MapPlace::ComputeBounds() {
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    bounds = {minX, minY, maxX - minX, maxY - minY};
}
