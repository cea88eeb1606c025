#pragma once
// Point lists of platforms, cut into one list per platform, for the platform-route walker.
#include <vector>

#include "engine/core/object.hpp"

class PlatformObject : public eng::Component {
public:
    int pointsPerPlatform = 4;
    std::vector<eng::Vec2> PlatformPoints;
    eng::Vec2 ObjectPosition;

    // Consecutive groups of `pointsPerPlatform` points; the last group may be shorter.
    std::vector<std::vector<eng::Vec2>> GetPlatforms() const;
    // Warns when the point count is not a whole multiple of the group size (-1 never warns).
    // Run when the scene data is read, where an editor would check it.
    bool Validate() const;
    void Read(eng::FieldReader& f) override;
};
