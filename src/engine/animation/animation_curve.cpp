/*
 * Evaluates a time-sorted list of keys as cubic Hermite pieces. The constructor, the two factories
 * and Read go through SetKeys, and Evaluate relies on its sorting for the search and for the tests
 * at both ends.
 */
#include "engine/animation/animation_curve.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"

namespace eng {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) {
    SetKeys(std::move(keys));
}

void AnimationCurve::SetKeys(std::vector<CurveKey> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at one time have no slope; 0 avoids the division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    // NaN compares false everywhere: it falls to the first key rather than poisoning the result.
    if (!(t > keys_.front().time)) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The checks above leave t after the first key and before the last, so both neighbours exist.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are value per unit of time, so dt scales them to the span. Linear(0, 0, 2, 10) at t
    // = 0.5 has s = 0.25 and slope 5: 0.140625 * 10 + 0.15625 * 10 - 0.046875 * 10 = 2.5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void AnimationCurve::Read(FieldReader& f, std::string_view name, AnimationCurve& curve) {
    if (!f.Has(name)) return;
    std::vector<CurveKey> keys;
    f.Records(name, [&keys](FieldReader& r) {
        CurveKey k;
        r.Field("time", k.time);
        r.Field("value", k.value);
        r.Field("inTangent", k.inTangent);
        r.Field("outTangent", k.outTangent);
        if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
            !std::isfinite(k.outTangent))
            r.Fail("time", "a curve key needs finite numbers");
        keys.push_back(k);
    });
    // Set once after the whole list is read: the new keys replace the curve's old ones rather than
    // join them.
    curve.SetKeys(std::move(keys));
}

}  // namespace eng
