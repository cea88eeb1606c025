#pragma once
// A lightning line seizes the farthest free enemy, freezes it and carries it along an arc to
// the caster for the charge time while it shakes, then drops it onto the ground in half a
// second. A fall of more than 5 spins the victim once and knocks every enemy around it flying.
// The caster is never held: it walks and fights while the arc follows it.
#include <memory>

#include "engine/animation/tween.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "skills/active_skill.hpp"

class LightningLiftSkill : public ActiveSkill {
  public:
    static constexpr float kSearchRadius = 30;
    static constexpr float kDropTime = 0.5f;
    static constexpr float kArcHeight = 30;
    // A fall higher than this spins the victim and knocks its neighbours away.
    static constexpr float kBigDropHeight = 5;
    static constexpr float kLineWidth = 2.5f;
    static constexpr float kFlingX = 20, kFlingY = 40;
    static constexpr float kShakeTime = 20, kShakeStrength = 0.3f;
    static constexpr float kEffectScale = 3, kEffectTime = 2;
    // The lightning line's template, by its object name.
    static constexpr const char* kLineResource = "LightningLine";
    static constexpr const char* kSound = "crackle";

    // Where the cast is: the drop runs once, whoever ends the lift.
    enum class Phase { Idle, Lifting, Dropping };
    Phase phase = Phase::Idle;

    eng::Vec3 liftStart;
    float liftElapsed = 0;
    float arcHeight = kArcHeight;
    eng::Handle<eng::Object> lightningLine;
    eng::TweenHandle shake;
    eng::Vec3 dropStart, dropPoint;
    bool bigDrop = false;

    LightningLiftSkill();

    // The skill's text in the player's language.
    std::string GetDescription(int level) override;

    // Seizes the farthest free enemy within 30; refuses with none, or while a drop still runs.
    bool BeginCast(Unit* castTarget) override;
    // Carries the victim along the arc; at the charge time the lift ends.
    void UpdateRunning() override;
    // Starts the drop; only the first end of a lift acts.
    void EndCast() override;
    // The drop tween's step (0 to the drop time) and its end.
    void DropStep(float value);
    void OnDropped();
    // Lets the victim go: the line is gone, the victim upright and unfrozen, the camera back.
    void EndHold();

  private:
    // Releases the victim when the caster dies or leaves, or ends the cast when the victim
    // is gone, whichever comes first; runs on the battle controller and keeps the skill alive
    // while the cast lasts, so a caster destroyed with its skills still frees its victim.
    static eng::Routine Watch(std::shared_ptr<LightningLiftSkill> self, eng::Handle<Unit> caster,
                              int cast);
    // Ends a lift or a drop whose victim is gone: the line and the camera are given back.
    void Abandon();
    int cast_ = 0;
};
