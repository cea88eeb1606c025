#pragma once
// The on-screen stick of the battle: it reads the engine's joystick on its object and turns a
// drag into steering (OnMove every frame while held) and a release into the end of the walk.
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class UiJoystick;
class UiRect;
}  // namespace eng

class VirtualJoystick : public eng::Component {
  public:
    // The stick's base and knob; the handlers do not read them.
    eng::Handle<eng::UiRect> joystickBackground;
    eng::Handle<eng::UiRect> joystickHandle;
    // The engine stick it listens to; the one on its own object when not set.
    eng::Handle<eng::UiJoystick> stick;

    // A drag in the direction: steers left or right (the vertical part only steers a wheel).
    void OnMove(float x, float y);
    // The stick let go: the walk ends.
    void OnMoveEnd();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Read(eng::FieldReader& f) override;

  private:
    bool held_ = false;
};
