#pragma once
// The hammer's ground blast: the caster hides its hammer, marks a spot in front of itself and,
// a second later, the ground there bursts: every enemy near it is thrown up and hurt, and the
// camera shakes. The hammer comes back 0.8 s after the blast, when the cast ends.
#include <string>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "skills/active_skill.hpp"

class SkillLTYJ : public ActiveSkill {
  public:
    static constexpr int kIcon = 11;
    // The ground mark and the blast in the library's effects.
    static constexpr int kMarkerEffect = 18;
    static constexpr int kBlastEffect = 20;
    static constexpr float kRadius = 30;
    static constexpr float kFlyX = 40;
    static constexpr float kFlyY = 100;
    static constexpr float kInvincible = 2;
    // Game seconds: cast to blast, blast to the mark's removal, blast to the end of the cast.
    static constexpr float kBlastDelay = 1;
    static constexpr float kMarkerLinger = 0.5f;
    static constexpr float kEndDelay = 0.8f;
    static constexpr float kShakeTime = 1.5f;
    static constexpr float kShakeStrength = 3;
    static constexpr int kShakeVibrato = 40;
    static constexpr const char* kSound = "ground_blast";
    static constexpr const char* kDescriptionKey = "skill_ltyj_desc";

    eng::Vec3 strikePoint;
    eng::Handle<eng::Object> marker;

    SkillLTYJ();

    // Always accepted: hides the weapon, marks the spot and starts the blast.
    bool BeginCast(Unit* castTarget) override;
    void EndCast() override;
    std::string GetDescription(int forLevel) override { return DescriptionFor(forLevel); }

    // The hammer's level text (the equipment display shows it).
    static std::string DescriptionFor(int level);
    // The blast's amount: a flat part per unit of the enemy side, dead or alive, and a share
    // of the caster's attack.
    static int Damage(int level, int enemySideCount, int attack);
    // Where the blast lands for a caster at the position facing that way.
    static eng::Vec3 StrikePointFor(eng::Vec3 casterPosition, int faceX);

  private:
    void Blast();
    static eng::Routine BlastLater(std::weak_ptr<Skill> skill, eng::Handle<eng::Object> mark);
    static eng::Routine EndLater(std::weak_ptr<Skill> skill, eng::Handle<Unit> caster,
                                 eng::Handle<eng::Object> blast);
};
