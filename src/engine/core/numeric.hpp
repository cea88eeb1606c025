#pragma once
// Float to 32-bit integer conversion as the game's arithmetic expects it: truncation toward
// zero, and the lowest 32-bit integer for NaN or anything outside the 32-bit range.
#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

inline std::int32_t ToInt(double v) {
    if (std::isnan(v)) return kIntMin;
    double t = std::trunc(v);
    if (t < -2147483648.0 || t > 2147483647.0) return kIntMin;
    return static_cast<std::int32_t>(t);
}
inline std::int32_t ToInt(float v) { return ToInt(static_cast<double>(v)); }

}  // namespace eng
