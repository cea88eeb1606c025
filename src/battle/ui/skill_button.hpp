#pragma once
// The held weapon's skill button: its icon fills with the skill's energy and pulses once full;
// a click, F or J casts the skill.
#include <memory>

#include "engine/animation/tween.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class UiImage;
}
class ActiveSkill;

class SkillButton : public eng::Component {
  public:
    // Children holding the icon: the one that fills with the energy and a second picture.
    static constexpr const char* kIconOnName = "SkBgOn";
    static constexpr const char* kIconOffName = "SkBgOff";
    // The pulse: the icon grows to this scale and back, each way in this many seconds.
    static constexpr float kPulseScale = 1.5f;
    static constexpr float kPulseSeconds = 0.4f;

    eng::Handle<eng::UiImage> skBgOn, skBgOff;
    std::weak_ptr<ActiveSkill> skill;
    // The icon pulses: the skill is ready.
    bool ready = false;
    eng::TweenHandle pulse;

    // Takes the skill; an empty icon keeps the button's own picture.
    void BindSkill(const std::shared_ptr<ActiveSkill>& bound);
    // Casts the skill when it is ready and the player has control.
    void TryCast();
    // The pulse stops and the icon takes its own size again.
    void Off();

    void Start() override;
    void Update() override;

  private:
    void StartPulse();
};
