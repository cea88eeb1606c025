#pragma once
// One colour stop of a painted background: its place along the fill (0..1) and its colour.
#include "engine/core/math.hpp"

struct GradientColorNode {
    float ratio = 0;
    eng::Color color = eng::Color::White();

    GradientColorNode() = default;
    GradientColorNode(float ratio_, float r, float g, float b, float a)
        : ratio(ratio_), color(r, g, b, a) {}
};
