#pragma once
// The held weapon's button for a skill that is charged: pressing (or F, J) starts the cast and
// the charge while the camera widens; letting go releases the skill, or gives the energy back
// when the charge was too short. A full charge releases by itself. The icon fills with the
// skill's energy and pulses once full.
#include <memory>

#include "engine/animation/tween.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/ui/ui_pointer_target.hpp"

namespace eng {
class UiImage;
}
class ActiveSkill;

class ChargeButton : public eng::UiPointerTarget {
  public:
    static constexpr const char* kIconOnName = "SkBgOn";
    static constexpr const char* kIconOffName = "SkBgOff";
    static constexpr float kPulseScale = 1.5f;
    static constexpr float kPulseSeconds = 0.5f;
    // A release before this share of the charge is refused.
    static constexpr float kShortestCharge = 0.1f;
    static constexpr const char* kTooShortKey = "wave_charge_too_short";

    float chargeRate = 0.5f;
    // The charge fill; hidden, its amount still records the charge.
    eng::Handle<eng::UiImage> fillImage;
    eng::Handle<eng::UiImage> skBgOn, skBgOff;
    bool charging = false;
    std::weak_ptr<ActiveSkill> skill;
    // The last press started the skill.
    bool started = false;
    bool ready = false;
    eng::TweenHandle pulse;

    void BindSkill(const std::shared_ptr<ActiveSkill>& bound);
    // The F and J keys pass an empty event.
    void OnPointerDown(const eng::PointerEvent& event) override;
    void OnPointerUp(const eng::PointerEvent& event) override;
    // The charge display starts (also when a skill queued in the air goes off on landing).
    void StartCharging();
    // For a charge that ends by itself.
    void ResetCharge();
    // How far the charge is, 0 to 1.
    float ChargeFill() const;

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    // The release; a full charge releases whatever became of the press.
    void Release(bool fullCharge);
    void SetFill(float amount);
    void StopPulse();
    float fill_ = 0;
};
