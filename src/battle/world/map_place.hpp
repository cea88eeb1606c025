#pragma once
// A walkable place of the battle map: the ground polyline of one platform in world space, sorted
// left to right, with its bounds and its chain of sub-places. Built once when the battle starts.
#include <memory>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

namespace eng {
class Object;
}

class MapPlace {
public:
    int index = 0;
    // Bounds of the points; a fresh record starts inverted so the first point sets all four.
    float minX = 2147483648.0f;
    float maxX = -2147483648.0f;
    float minY = 2147483648.0f;
    float maxY = -2147483648.0f;
    MapPlace* parent = nullptr;
    std::vector<eng::Vec2> points;
    std::vector<std::unique_ptr<MapPlace>> subPlaces;
    eng::Handle<eng::Object> object;
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    } bounds;

    eng::Vec2 GetRandomPointNear(float x, float y) const;
    eng::Vec2 GetRandomMiddlePoint() const;
    eng::Vec2 GetEndPointNear(float x, float y) const;
    eng::Vec2 GetEndPointFor(float x, float y) const;
    eng::Vec2 ClampPoint(float x, float y) const;
    float GetRandomY() const;
    bool ContainsX(float x, float y) const;
    bool IsAbove(const MapPlace& other) const;
    bool IsDisjointX(const MapPlace& other) const;
    bool IsWithinGap(const MapPlace& other, float maxGapX, float maxGapY) const;
    bool CanReachUp(const MapPlace& other) const;
    bool IsAboveNearEdge(const MapPlace& other) const;
    void ComputeBounds();

    // The ends of the sorted line and the unit vector from the left end to the right end
    // (zero when the ends coincide).
    eng::Vec2 LeftEnd() const;
    eng::Vec2 RightEnd() const;
    eng::Vec2 Direction() const;
    float MiddleX() const { return (minX + maxX) / 2; }
};

// A point on a place.
struct PlacePoint {
    MapPlace* place = nullptr;
    eng::Vec2 position;
};
