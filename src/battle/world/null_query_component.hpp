#pragma once
// A stand-in that answers a query with nothing, for scene objects that need one to exist.
#include "engine/core/object.hpp"

class NullQueryComponent : public eng::Component {
  public:
    static int Query() { return 0; }
};
