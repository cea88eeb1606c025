#pragma once
// A boss's traction grab: a ball spirals out toward the farthest free enemy, joined to a glow
// at the boss's hand by a lightning line, while a thunder cloud fights beside the boss. The
// enemy the ball catches is reeled in with it; the boss then rises with its catch held and
// throws it away. Everything the cast spawned goes on every way out of the cast.
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "skills/active_skill.hpp"

class Thunderous;
class TractionBall;

class TractionGrabSkill : public ActiveSkill {
  public:
    static constexpr float kSearchRadius = 60;
    static constexpr int kHandEffect = 8;
    static constexpr float kLineWidth = 2.5f;
    static constexpr float kThunderShare = 0.3f;
    // The orbit phase gives up after this long without a catch.
    static constexpr float kOrbitTime = 5;
    // The pull lasts the ball's distance over this speed, at most kPullTime.
    static constexpr float kPullSpeed = 50;
    static constexpr float kPullTime = 1;
    static constexpr float kRise = 100;
    static constexpr float kRiseTime = 1;
    // The catch is thrown away this long after the rise begins.
    static constexpr float kCarryTime = 0.5f;
    static constexpr const char* kSound = "thunder";

    bool running = false;
    eng::Vec2 direction;
    eng::Handle<eng::Object> lightningLine;
    eng::Handle<eng::Object> handEffect;
    eng::Handle<TractionBall> ball;
    eng::Handle<Thunderous> thunder;
    float phaseTimer = 0;
    // Where the ball was at the catch; zero while unset.
    eng::Vec3 pullStart;
    float pullDuration = 0;
    eng::Vec2 orbitCentre;
    float orbitRadius = 2;
    float angularSpeed = 5;
    float driftSpeed = 4;
    // The caught unit, once the pull is over.
    eng::Handle<Unit> victim;

    TractionGrabSkill();

    // Picks the farthest free enemy within 60 itself (the target passed in is ignored) and
    // sends the ball out; false with none.
    bool BeginCast(Unit* castTarget) override;
    // The orbit, the pull and the carry, one frame.
    void Tick() override;
    void EndCast() override;
    void OnStateExit() override;

  private:
    // The caster's front at a share of its height.
    static eng::Vec3 FrontPoint(Unit& caster, float heightShare);
    // Finishes the ball and the cloud and removes the hand glow and the line; safe to repeat.
    void CleanUp();
    void FinishBall();
    void DestroyHand();

    // Which phase runs: it stays once entered, even when the unit it concerns is gone.
    enum class Phase { Orbit, Pull, Carry };
    Phase phase_ = Phase::Orbit;
    eng::Handle<Unit> caught_;
};
