#pragma once
// Pulls an entity into a centre along an inward swirl, turning and shrinking it, and reports
// when it arrives or after 8 seconds (as an arrival: the caller acts on every end).
#include <functional>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

namespace eng {
class Object;
}
class BaseEntity;

class VortexDriver {
  public:
    using Done = std::function<void(bool getToPos)>;

    // How long a pull may last before it counts as arrived.
    static constexpr float kGiveUpTime = 8;

    eng::Handle<eng::Object> pulled;
    // The point pulled to; it stays where it was last seen once its object is gone.
    eng::Vec3 centre;
    // Inward speed (units per second), turn rate (degrees per second) and shrink rate (scale
    // per 50 seconds).
    float force = 2;
    // Sideways speed, units per second.
    float swirl = 20;
    Done callBack;
    float spinAngle = 0;
    float elapsed = 0;
    eng::Handle<eng::Object> centreObject;

    VortexDriver(BaseEntity* entity, Done handler);
    void Start(eng::Object* centerTr, int pullForce);
    void Step();
};
