#pragma once
// A boss's fire orbs: a cast stacks three orbs behind the caster, riding with it, and one a
// second flies at the nearest enemy within reach until none waits. The caster goes on walking
// and fighting meanwhile; no new set comes while an orb of the last one waits.
#include <vector>

#include "engine/core/lifetime.hpp"
#include "skills/active_skill.hpp"

class ThrowHHuo;

class SkillOrbVolley : public ActiveSkill {
  public:
    // The child of a caster's body (or of its object) that carries what rides with it: the
    // waiting orbs here, the dash of the dash strike. A unit without it carries them on its own
    // object.
    static constexpr const char* kMountChild = "SkillMount";
    static constexpr int kOrbSlot = 3;
    static constexpr int kOrbCount = 3;
    static constexpr float kDamageShare = 1.4f;
    static constexpr float kLaunchInterval = 1;
    static constexpr int kPose = 2;
    static constexpr const char* kSound = "whoosh";

    float searchRadius = 50;
    int candidateLimit = 12;
    // The orbs of the last cast not yet launched, in creation order.
    std::vector<eng::Handle<ThrowHHuo>> waitingOrbs;
    float launchTimer = 0;
    // The sorted candidates of the last launch check.
    std::vector<eng::Handle<Unit>> targetList;

    SkillOrbVolley();

    // Refused while an orb waits; else the three orbs.
    bool BeginCast(Unit* castTarget) override;
    // One launch a second while an orb waits and an enemy is in reach.
    void UpdateRunning() override;

    // The caster's object that carries riding skill objects.
    static eng::Object& MountOf(Unit& unit);

  private:
    // Drops the waiting orbs that are gone.
    void PruneOrbs();
    void LeaveRunningList();
};
