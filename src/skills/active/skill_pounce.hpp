#pragma once
// A high leap onto a target close by: the caster turns in the air, lands beside the target
// past its apex and slams every enemy it touches for three times its attack, leaving them
// open to harder blows.
#include <memory>

#include "core/jump.hpp"
#include "engine/animation/tween.hpp"
#include "skills/active_skill.hpp"

class SkillPounce : public ActiveSkill {
  public:
    // The farthest a target may stand, sideways and up.
    static constexpr float kReachX = 40;
    static constexpr float kReachY = 20;
    static constexpr float kLeapHeight = 25;
    static constexpr float kLeapTime = 1;
    // How far beyond the target (along its facing) the leap lands.
    static constexpr float kLandPast = 5;
    static constexpr float kTurnTime = 0.9f;
    static constexpr float kSlamLife = 1.2f;
    static constexpr int kSlamEffect = 4;
    static constexpr int kLeapEffect = 5;
    static constexpr int kDamageFactor = 3;
    static constexpr const char* kSound = "pounce";

    // The caster's leap; made when the skill is bound.
    std::unique_ptr<Jump> jump;

    SkillPounce();

    // The skill's text in the player's language.
    std::string GetDescription(int level) override;

    // The base binding, and the caster's jump mover.
    void Bind(Unit& unit) override;
    // Refuses a missing target or one out of reach; else leaps at it.
    bool BeginCast(Unit* castTarget) override;
    // The slam on everything the caster touches.
    void OnSpellStart() override;

  private:
    eng::TweenHandle turn_;
};
