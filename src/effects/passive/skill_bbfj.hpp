#pragma once
// The flying blade: a critical strike of the sword's own sends a curving blade from above the
// owner at a free enemy close by, for the owner's attack.
#include <vector>

#include "effects/passive/passive_skill.hpp"

class SkillBBFJ : public PassiveSkill {
  public:
    // The blade in the library's throws.
    static constexpr int kBladeThrow = 12;
    // How far an enemy may stand, across and up (strictly less), and where the blade starts.
    static constexpr float kRangeX = 80;
    static constexpr float kRangeY = 40;
    static constexpr float kLaunchHeight = 10;

    // The candidates of the last use.
    std::vector<eng::Handle<Unit>> targets;

    SkillBBFJ() { interval = 1; }

    int OnAttack(Unit& target, int amount, int hitFlags, AttackDistance distance,
                 Skill* skill) override;
    // Refills `targets` with the owner's valid enemies inside the box (free ones only, when
    // asked), in the order of the enemy list. A side without enemies gives none.
    void CollectTargets(float rangeX, float rangeY, bool requireFree);
};
