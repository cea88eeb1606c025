#pragma once
// The line of text at the bottom of the battle screen that says what the hero stands beside:
// a building of the hero's side, one of another side, or nothing of note.
#include <any>

#include "core/message_bus.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class UiText;
}
class Build;

class BuildingMessagePanel : public eng::Component {
  public:
    // Text keys of the three lines.
    static constexpr const char* kOwnKey = "building_own";
    static constexpr const char* kOtherKey = "building_other";
    static constexpr const char* kNeutralKey = "building_none";
    // The panel's place in the scene: the world group and the panel's canvas under it.
    static constexpr const char* kCanvasName = "World";
    static constexpr const char* kPanelName = "BuildingPanel";

    eng::Handle<eng::UiText> label;
    // The hero's side's building the hero stands beside; none otherwise.
    eng::Handle<Build> building;
    eng::Handle<eng::Object> canvasObject, panelObject;

    void OnMessage(MessageKind kind, const std::any& arg);
    // The joystick does not steer this panel.
    void OnMove() {}
    void OnMoveEnd() {}

    void Awake() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    void ShowLine(const char* key);
    MessageDelegate handler_;
};
