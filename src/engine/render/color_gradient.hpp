#pragma once
// A colour ramp: keys of a position (0..1) and an RGBA colour, blended linearly between
// neighbours and held at the end keys' colours outside them. With no key it is white. Scenes
// set it as a list of keys:
//   "gradient": [{"time": 0, "color": [1, 0, 0, 1]}, {"time": 1, "color": "#0000ff"}]
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

class FieldReader;

struct GradientKey {
    float time = 0;
    Color color = Color::White();
};

class ColorGradient {
  public:
    ColorGradient() = default;
    // Keys in any order; they are kept sorted by position.
    explicit ColorGradient(std::vector<GradientKey> keys);
    static ColorGradient Between(Color from, Color to) {
        return ColorGradient({{0, from}, {1, to}});
    }

    Color Evaluate(float t) const;
    const std::vector<GradientKey>& keys() const { return keys_; }
    void SetKeys(std::vector<GradientKey> keys);

    // Reads the list of keys named `name` when the entry has it; a position outside 0..1 is an
    // error naming the file.
    static void Read(FieldReader& f, std::string_view name, ColorGradient& gradient);

  private:
    std::vector<GradientKey> keys_;
};

}  // namespace eng
