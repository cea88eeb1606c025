#pragma once
// A charged skill: the caster trembles in place while a maw grows behind it for the charge time
// and swallows the enemies it pulls in; when the cast ends the maw shrinks away and the caster
// steadies where the cast began. A computer-controlled caster lets go at the full charge.
#include "effects/entities/swallow.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "skills/active_skill.hpp"

class SwallowSkill : public ActiveSkill {
  public:
    static constexpr float kShakeTime = 7;
    static constexpr float kShakeStrength = 2;
    // The maw sits this far behind the caster.
    static constexpr float kDepth = 10;
    static constexpr int kCastPose = 2;
    static constexpr const char* kSound = "roar";

    eng::Vec3 castPosition;
    eng::TweenHandle shake;
    eng::Handle<Swallow> swallow;

    SwallowSkill();

    // The skill's text in the player's language.
    std::string GetDescription(int level) override;

    // Opens the maw behind the caster and holds the caster in its casting pose.
    bool BeginCast(Unit* castTarget) override;
    // While cast: a caster that is not the player's unit releases at the full charge.
    void Tick() override;
    // The maw shrinks away; the caster stands as before the cast.
    void EndCast() override;
    // A cast cut short keeps its pose and trembling and the maw runs out its own time; the
    // cast is only marked over, so a later stop does not pull the caster back.
    void OnStateExit() override { casting_ = false; }

  private:
    bool casting_ = false;
};
