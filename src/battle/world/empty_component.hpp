#pragma once
// A component that does nothing: it marks a scene object without giving it behaviour. (Its
// frame step is the base one, so the scene stops calling it after the first frame.)
#include "engine/core/object.hpp"

class EmptyComponent : public eng::Component {
  public:
    void Start() override {}
};
