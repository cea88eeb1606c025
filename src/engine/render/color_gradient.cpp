/*
 * Keeps colour keys sorted by time and blends the two around a given time. Evaluate's binary
 * search relies on that order, so keys enter through SetKeys, from the constructor and Read alike.
 */
#include "engine/render/color_gradient.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"

namespace eng {

ColorGradient::ColorGradient(std::vector<GradientKey> keys) {
    SetKeys(std::move(keys));
}

void ColorGradient::SetKeys(std::vector<GradientKey> keys) {
    keys_ = std::move(keys);
    // Stable, so keys sharing a time keep their given order and form a hard step from the first
    // colour to the last.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Color ColorGradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::White();
    // Written negated so that a NaN t also ends here, not in the search.
    if (!(t > keys_.front().time)) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    // Here t lies strictly between the end keys, so next is neither begin nor end. With keys at 0,
    // 0.5 and 1, t = 0.75 blends the last two by 0.25 / 0.5 = 0.5.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float v, const GradientKey& k) { return v < k.time; });
    const GradientKey& b = *next;
    const GradientKey& a = *(next - 1);
    float span = b.time - a.time;
    return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
}

void ColorGradient::Read(FieldReader& f, std::string_view name, ColorGradient& gradient) {
    if (!f.Has(name)) return;
    std::vector<GradientKey> keys;
    f.Records(name, [&keys](FieldReader& r) {
        GradientKey k;
        r.Field("time", k.time);
        r.Field("color", k.color);
        if (!(k.time >= 0 && k.time <= 1)) r.Fail("time", "must lie within 0..1");
        keys.push_back(k);
    });
    gradient.SetKeys(std::move(keys));
}

}  // namespace eng
