/*
 * Hands the scene's axis names to the joystick on the same object, once at Start.
 */
#include "battle/world/axis_binder.hpp"

#include "engine/ui/ui_joystick.hpp"
#include "engine/ui/ui_rect.hpp"

JIANGHU_COMPONENT(AxisBinder);

void AxisBinder::Start() {
    if (axisName1.empty() && axisName2.empty()) return;
    eng::UiJoystick* stick = GetComponent<eng::UiJoystick>();
    if (!stick) return;
    // SetAxes takes both names together, so an empty one is filled with the stick's current axis.
    stick->SetAxes(axisName1.empty() ? stick->horizontalAxis() : axisName1,
                   axisName2.empty() ? stick->verticalAxis() : axisName2);
}

void AxisBinder::Read(eng::FieldReader& f) {
    f.Field("axisName1", axisName1);
    f.Field("axisName2", axisName2);
}
