#pragma once
// A unit pulled into a swallowing weapon along a swirl. While it runs nothing clears the
// unit's states; the caller hears when the pull is done.
#include <functional>

#include "combat/states/controlled_state.hpp"
#include "engine/core/lifetime.hpp"

namespace eng {
class Object;
}
class BaseEntity;
// Told when a pull is over; the flag says the unit got to the centre (also on giving up).
using VortexCallBack = std::function<void(bool getToPos)>;

class VortexState : public ControlledState {
  public:
    using ControlledState::ControlledState;

    // `centre` is the object pulled toward; a fixed point is a centre that does not move.
    void Start(BaseEntity* src, eng::Object* centre, int force, VortexCallBack callBack);
};
