#pragma once
// A maw that grows behind its caster and pulls every enemy touching it into a swirl. An enemy
// pulled all the way in is swallowed: it leaves its side and the battle without dying. When
// the maw ends it shrinks away in a second and drops whoever it still holds, given back whole.
#include <vector>

#include "effects/entities/skill_entity.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

class Swallow : public SkillEntity {
  public:
    static constexpr float kFullScale = 10;
    static constexpr float kShrinkTime = 1;
    // The pull of a unit of size level 1; heavier units are pulled more slowly.
    static constexpr int kPullForce = 20;

    // Units being pulled (the base targets list stays empty).
    std::vector<eng::Handle<Unit>> pulled;
    eng::TweenHandle growTween;
    float growTime = 5;
    float timeLeft = 0;
    bool finishing = false;

    // The growth time and the life: both the charge time of the skill.
    void SetTimers(float seconds);
    // Shrinks away and drops the units still held; acts only once.
    void FinishWithShrink();
    // The vortex's report on a pull: a unit that arrived is swallowed.
    void OnPulled(Unit& unit, bool swallowed);

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // What a pull changes on the unit, to give back.
    struct Kept {
        eng::Handle<Unit> unit;
        eng::Vec3 scale;
        float rotation = 0;
    };
    std::vector<Kept> kept_;
    // Gives a pulled unit back as it was before the pull.
    void Restore(Unit& unit);
    // After the shrink: drops the units still held and goes.
    void OnShrunk();
};
