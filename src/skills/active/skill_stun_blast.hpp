#pragma once
// A configured boss's blast: once its cooldown has run out and its target stands close, it
// stuns every enemy around it at the spell start, longest and hardest for those nearest, and
// hurts them from its attack. Two rings spread from the boss as it goes off.
#include "skills/active_skill.hpp"

class SkillStunBlast : public ActiveSkill {
  public:
    // The stun ring's place in the template library's effects.
    static constexpr int kRingEffect = 24;
    static constexpr float kRingLife = 2;
    static constexpr float kOuterRingScale = 1.5f;
    // The target must stand nearer than this share of the radius.
    static constexpr float kCastShare = 0.7f;
    static constexpr const char* kSound = "stun";

    float blastRadius = 50;

    SkillStunBlast();

    // Refuses without a target or with one not nearer than 0.7 of the radius.
    bool BeginCast(Unit* castTarget) override;
    // The rings, the stun and the blow.
    void OnSpellStart() override;
};
