#pragma once
// A thunderfire bomb where it was dropped: its star pulses while the fuse burns, its last
// seconds count down above it, and then every enemy in reach is struck and, unless it is a
// building, thrown. A fuse above 10000 makes it a mine that goes off when an enemy comes near.
#include "effects/entities/skill_entity.hpp"
#include "engine/animation/tween.hpp"

class Bomb : public SkillEntity {
  public:
    // Fuses above this wait for an enemy instead of the clock.
    static constexpr int kProximityFuse = 10000;
    // A mine goes off for an enemy nearer than this many times its x scale.
    static constexpr float kReachPerScale = 4;
    // The countdown shows from this many seconds down.
    static constexpr int kShownFrom = 9;
    static constexpr int kBoomEffect = 10;
    // How long the blast stays after the bomb (game seconds).
    static constexpr float kBoomLife = 3;
    static constexpr float kThrowX = 30, kThrowY = 75;

    // Pulses while the fuse burns.
    eng::Handle<eng::Object> star;
    // Fuse in seconds, counted down once a real second for the display.
    int timeCount = 4;
    // Seconds after which it explodes, taken from timeCount at the start.
    int fuse = 4;
    eng::TweenHandle starTween;
    int damage = 0;
    // Real seconds since the start.
    float elapsed = 0;
    // Real seconds since the last countdown step.
    float secondTimer = 0;

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    bool AnyListedWithinReach();
    void Explode();
};
