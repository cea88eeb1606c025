#pragma once
// A boss's leap slam: spinning, the boss rises, dives onto the nearest enemy and slams the
// ground, knocking every enemy close to the landing flying and hurting it from the boss's
// attack, the more the closer it stands.
#include "engine/animation/tween.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "skills/active_skill.hpp"

class LeapSlamSkill : public ActiveSkill {
  public:
    static constexpr float kSearchRadius = 30;
    static constexpr float kSpinTime = 0.3f;
    static constexpr int kSpinTurns = 5;
    static constexpr float kRise = 20;
    static constexpr float kRiseTime = 1;
    static constexpr float kDiveTime = 0.5f;
    // A walking boss overshoots its mark by this much.
    static constexpr float kOvershoot = 5;
    static constexpr float kRayLength = 100;
    static constexpr float kStopDelay = 2;
    static constexpr float kLandedAnimSpeed = 2;
    static constexpr int kSlamEffect = 0;
    static constexpr float kSlamScale = 3;
    static constexpr float kSlamLife = 2;
    // The slam reaches this far sideways and up or down.
    static constexpr float kReachX = 16;
    static constexpr float kReachY = 10;
    static constexpr const char* kSound = "slam";

    eng::Vec2 landingPoint;

    LeapSlamSkill();

    // Needs a valid enemy within 30 (the target passed in is ignored); spins and rises.
    bool BeginCast(Unit* castTarget) override;
    // At the top of the rise: the dive onto the nearest candidate still valid, or straight
    // down with none left.
    void Dive();
    // The slam.
    void OnLanded();
    // Two seconds after the landing the cast stops.
    static eng::Routine StopAfterDelay(eng::Handle<Unit> caster, float seconds);
    // The spin's step (degrees) and its end.
    void SpinStep(float angle);
    void SpinDone();
};
