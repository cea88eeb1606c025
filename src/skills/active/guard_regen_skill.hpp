#pragma once
// The guard's rest on its cover point: while the cast lasts the guard's figure pulses and the
// guard heals a twentieth of its maximum hit points every second of game time until it is
// whole. The cover points cast it when a guard settles; the AI never does.
#include "engine/animation/tween.hpp"
#include "engine/core/math.hpp"
#include "skills/active_skill.hpp"

class GuardRegenSkill : public ActiveSkill {
  public:
    // The share of the maximum hit points healed at each step, and how often (game seconds).
    static constexpr float kHealShare = 0.05f;
    static constexpr float kHealEvery = 1.0f;
    // How far the figure swells at the top of its pulse, and how long one swell takes.
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseTime = 0.7f;
    // The soft chime that the cast's first frame plays.
    static constexpr const char* kHealSound = "heal";

    // Game seconds since the last heal; not reset by a cast.
    float regenTimer = 0;
    // The figure's local scale when the cast began.
    eng::Vec3 baseScale{1, 1, 1};
    eng::TweenHandle pulse;

    GuardRegenSkill();

    // Always accepted: joins the running skills, plays Spell and starts the pulse.
    bool BeginCast(Unit* castTarget) override;
    void UpdateRunning() override;
    // Leaves the running skills and stops the pulse; safe to repeat.
    void EndCast() override;
    void OnStateExit() override;
    void OnSpellStart() override;

  private:
    // A pulse is running and the figure's scale must be given back.
    bool pulsing_ = false;
};
