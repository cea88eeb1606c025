#pragma once
// An easing curve: keys of time and value with an in and an out tangent each, joined by cubic
// Hermite pieces. Before the first key it holds the first value, after the last the last; with
// no key it is 0. Scenes set it as a list of keys:
//   "curve": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, {"time": 1, "value": 1}]
#include <string_view>
#include <vector>

namespace eng {

class FieldReader;

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<CurveKey> keys);
    // Two keys (t0, v0) and (t1, v1) with flat tangents: the smooth step between them.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    void SetKeys(std::vector<CurveKey> keys);

    // Reads the list of keys named `name` when the entry has it; a key without a finite time or
    // value is an error naming the file.
    static void Read(FieldReader& f, std::string_view name, AnimationCurve& curve);

  private:
    std::vector<CurveKey> keys_;
};

}  // namespace eng
