#pragma once
// A beam aimed at the target: the caster trembles in place while the beam forms, fires it at
// the spell start toward where the target stood when the cast began, and steadies again.
#include "effects/entities/laser.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "skills/active_skill.hpp"

class LaserSkill : public ActiveSkill {
  public:
    static constexpr float kShakeTime = 7;
    static constexpr float kShakeStrength = 2;
    static constexpr const char* kSound = "hum";

    eng::Vec3 castPosition;
    eng::Vec3 aimPoint;
    eng::Handle<Laser> laser;
    eng::TweenHandle shake;

    LaserSkill();

    // The skill's text in the player's language.
    std::string GetDescription(int level) override;

    // Refuses a missing target; else readies the beam before the caster.
    bool BeginCast(Unit* castTarget) override;
    // Fires the beam and steadies the caster where the cast began.
    void OnSpellStart() override;
    // A beam readied but never fired goes with the cast.
    void EndCast() override;

  private:
    bool fired_ = false;
};
