#pragma once
// The shield art: held to charge, it raises a shield in front of the caster that grows while
// the charge lasts and turns with the direction presses; released, the shield flies out and
// back while the caster gains shield points and an attack bonus from its defences. A caster the
// player does not steer lets go by itself once the charge is full.
#include <string>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "skills/active_skill.hpp"

class Shield;

class SkillJuDun : public ActiveSkill {
  public:
    static constexpr int kIcon = 14;
    static constexpr float kInFront = 8;
    static constexpr float kGrowth = 0.3f;
    static constexpr float kInvincible = 2;
    static constexpr const char* kSound = "shield_clang";
    static constexpr const char* kDescriptionKey = "skill_judun_desc";

    // The shield while the cast runs; once thrown it goes its own way.
    eng::Handle<Shield> shield;
    eng::Vec3 castPosition;
    eng::Vec3 shieldBaseScale{1, 1, 1};

    SkillJuDun();

    // Always accepted: raises the shield; plays no action.
    bool BeginCast(Unit* castTarget) override;
    // The charge step, from the skill state (and from the charge button while it is held).
    void Tick() override;
    // Turns the caster to the side and the shield with it.
    void OnDirectionInput(int direction) override;
    // The release: the shield is thrown.
    void EndCast() override;
    // The cancel: the shield goes and the caster stands as before.
    void OnStateExit() override;
    void PlaceShield();
    std::string GetDescription(int forLevel) override { return DescriptionFor(forLevel); }

    static std::string DescriptionFor(int level);
    static int ChargeTimeForLevel(int level) { return level + 5; }
    // The flight of a charge: its distance and its hover.
    static float TravelFor(float charged) { return charged * 3 + 20; }
    static float HoverFor(float charged) { return charged * 1.5f + 4; }

  private:
    // The caster is steered by the player (through the charge button).
    bool IsPlayerCast() const;
    // What a release and a cancel both give back: pose, weapon, weapon change.
    void StandDown();

    bool charging_ = false;
};
