/*
 * Turns the state of the engine's stick into battle controls. Update polls it and calls OnMove
 * while it is pressed; held_ remembers the press, so that OnMoveEnd runs once per release and not
 * on every idle frame.
 */
#include "battle/ui/virtual_joystick.hpp"

#include "battle/battle_controller.hpp"
#include "effects/entities/hot_wheel.hpp"
#include "engine/ui/ui_joystick.hpp"
#include "engine/ui/ui_rect.hpp"

JIANGHU_COMPONENT(VirtualJoystick);

void VirtualJoystick::Awake() {
    if (!stick) stick = object().GetComponent<eng::UiJoystick>();
}

void VirtualJoystick::OnMove(float x, float y) {
    BattleController* bc = BattleController::instance;
    if (!bc) return;
    // The vertical part steers only the wheel.
    if (HotWheel* wheel = bc->hotWheel.get()) {
        // While a wheel exists it takes the whole drag, and the hero gets no direction from the
        // stick.
        wheel->MoveInDirection({x, y, 0});
        return;
    }
    if (x < 0)
        bc->PressDirectionOne();
    else if (x > 0)
        bc->PressDirectionZero();
}

void VirtualJoystick::OnMoveEnd() {
    if (BattleController* bc = BattleController::instance) bc->EndSDWalk();
}

void VirtualJoystick::Update() {
    eng::UiJoystick* s = stick.get();
    if (!s) return;
    if (s->pressed()) {
        held_ = true;
        OnMove(s->direction().x, s->direction().y);
    } else if (held_) {
        held_ = false;
        OnMoveEnd();
    }
}

void VirtualJoystick::OnDisable() {
    // Once disabled, Update can no longer see the release, so a walk in progress is ended here.
    if (!held_) return;
    held_ = false;
    OnMoveEnd();
}

void VirtualJoystick::Read(eng::FieldReader& f) {
    f.Field("joystickBackground", joystickBackground);
    f.Field("joystickHandle", joystickHandle);
    f.Field("stick", stick);
}
