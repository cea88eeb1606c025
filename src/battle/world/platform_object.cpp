/*
 * Reads a flat point list and cuts it into platforms by a fixed group size. Read checks the split
 * once at load, but a mismatch only logs a warning, and GetPlatforms still accepts the data.
 */
#include "battle/world/platform_object.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"

JIANGHU_COMPONENT(PlatformObject);

std::vector<std::vector<eng::Vec2>> PlatformObject::GetPlatforms() const {
    std::vector<std::vector<eng::Vec2>> out;
    // No usable group size means the whole list is one platform; this also keeps the loop below
    // from standing still on a step of 0.
    if (pointsPerPlatform <= 0) {
        if (!PlatformPoints.empty()) out.push_back(PlatformPoints);
        return out;
    }
    for (std::size_t i = 0; i < PlatformPoints.size(); i += pointsPerPlatform) {
        // Ten points in groups of 4 give 4, 4 and 2.
        std::size_t end = std::min(PlatformPoints.size(), i + static_cast<std::size_t>(pointsPerPlatform));
        out.emplace_back(PlatformPoints.begin() + static_cast<long>(i), PlatformPoints.begin() + static_cast<long>(end));
    }
    return out;
}

bool PlatformObject::Validate() const {
    if (pointsPerPlatform == -1) return true;
    // A size of 0 passes only without points. Raising negatives to 1 avoids a huge unsigned
    // divisor, so they always pass.
    bool ok = pointsPerPlatform == 0 ? PlatformPoints.empty()
                                     : PlatformPoints.size() % static_cast<std::size_t>(std::max(1, pointsPerPlatform)) == 0;
    if (!ok)
        eng::Log::Warn("battle", "platform points: ", PlatformPoints.size(), " points do not split into groups of ",
                       pointsPerPlatform);
    return ok;
}

void PlatformObject::Read(eng::FieldReader& f) {
    f.Field("pointsPerPlatform", pointsPerPlatform);
    const eng::Data& pts = f.Raw("PlatformPoints");
    // Cleared first, so reading again replaces the points instead of appending.
    PlatformPoints.clear();
    for (const auto& p : pts.Elements()) {
        if (!p.IsArray() || p.size() != 2) f.Fail("PlatformPoints", "must be a list of [x, y]");
        PlatformPoints.push_back({p[0].AsFloat(), p[1].AsFloat()});
    }
    f.Field("ObjectPosition", ObjectPosition);
    // Comes last because it needs both the group size and the points.
    Validate();
}
