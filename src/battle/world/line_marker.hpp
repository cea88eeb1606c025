#pragma once
// Draws a line between two marker objects (two lanterns on a rope, a boundary), following them.
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {
class LineEffect;
}

class LineMarker : public eng::Component {
  public:
    eng::Handle<eng::Object> startMarker, endMarker;
    eng::Color lineColor{1, 0, 0, 1};
    eng::Handle<eng::LineEffect> line;

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;
};
