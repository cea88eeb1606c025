#pragma once
// Names the input axes of the on-screen joystick on its object, so that a scene chooses which
// axes the touch controls drive.
#include <string>

#include "engine/core/fields.hpp"
#include "engine/core/object.hpp"

class AxisBinder : public eng::Component {
  public:
    // An empty name leaves that axis as it is.
    std::string axisName1, axisName2;

    void Start() override;
    void Read(eng::FieldReader& f) override;
};
