#pragma once
// A unit pulled into a swallowing weapon along a swirl. While it runs nothing clears the
// unit's states; the caller hears when the pull is done and decides the unit's fate.
#include <functional>
#include <memory>

#include "combat/states/controlled_state.hpp"
#include "combat/states/vortex_driver.hpp"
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

    // The invincibility of a pulled entity (unit ticks): it cannot be hit on the way in.
    static constexpr float kPulledInvincibility = 99999;

    std::unique_ptr<VortexDriver> driver;

    // `centre` is the object pulled toward; a fixed point is a centre that does not move.
    void Start(BaseEntity* src, eng::Object* centre, int force, VortexCallBack callBack);
    void Update() override;

  private:
    // The driver's report: the state ends, the caller hears, the entity may be hit again.
    void OnPulled(bool getToPos);

    eng::Handle<BaseEntity> src_;
    VortexCallBack callBack_;
};
