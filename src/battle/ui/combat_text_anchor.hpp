#pragma once
// One floating combat text in the world: it follows its target (a unit's display point or an
// entity) and carries the label. It lives 2 s from its creation; when its target is gone it
// stays where it last was.
#include <string>

#include "battle/ui/floating_text_type.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Camera;
}
class CombatTextLabel;
class CombatTextManager;

class CombatTextAnchor : public eng::Component {
  public:
    eng::Handle<eng::Object> targetObject;
    // Offset from the target's position.
    eng::Vec3 moveVect{};
    FloatingTextType combatTextType = FloatingTextType::UnsetInvalid;
    eng::Handle<eng::Camera> mainCamera;
    // Time since creation (or since it was taken from the pool); never reset by a new text.
    float ageInSeconds = 0;
    eng::Handle<CombatTextLabel> textLabel;
    // The manager that made it; told when the anchor expires.
    eng::Handle<CombatTextManager> manager;
    bool poolDamage = false;

    void ShowText(eng::Object* target, FloatingTextType type, const std::string& text);
    void ShowNumber(eng::Object* target, FloatingTextType type, int value);

    // Where the text stands in the world: on its target, or where the target was last seen.
    eng::Vec3 worldPosition() const { return world_; }
    bool IsShown() const;
    // A fresh life for an anchor taken back from the pool.
    void Restart();

    void Awake() override;
    void Update() override;

  private:
    void Bind(eng::Object* target);
    void Follow();

    eng::Vec3 world_{};
};
