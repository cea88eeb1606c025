#pragma once
// The sword's volley: with enemies in a wide box around the caster, it raises its sword arts
// and, from the spell start on, sends two flying swords every tenth of a second at enemies in
// that box, for L × 2 + 30 volleys. The volleys go on after the cast itself has ended.
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "skills/active_skill.hpp"

class SkillWJJ : public ActiveSkill {
  public:
    static constexpr int kIcon = 10;
    static constexpr int kSwordSlot = 12;
    static constexpr float kBoxX = 80;
    static constexpr float kBoxY = 70;
    static constexpr float kVolleyGap = 0.1f;
    static constexpr float kAbove = 10;
    static constexpr float kInvincible = 2;
    static constexpr const char* kDescriptionKey = "skill_wjj_desc";

    // Fallback targets: the enemy side's list, taken at the spell start.
    std::vector<eng::Handle<Unit>> enemyList;
    int volleysLeft = 0;
    float volleyTimer = 0;

    SkillWJJ();

    // Refused (spending nothing) without a free enemy in the box; else plays Spell2.
    bool BeginCast(Unit* castTarget) override;
    // The volleys begin: the skill joins the running list once.
    void OnSpellStart() override;
    void UpdateRunning() override;
    std::string GetDescription(int forLevel) override { return DescriptionFor(forLevel); }

    static std::string DescriptionFor(int level);
    static int Volleys(int level) { return level * 2 + 30; }
    static int DamagePerSword(int level, int attack);

  private:
    void Search();
    // A living target for one sword, or none: from the box's targets first, else the side.
    Unit* DrawTarget();
    void FireVolley();
    void LeaveRunningList();
};
