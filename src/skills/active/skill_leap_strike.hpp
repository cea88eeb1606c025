#pragma once
// A swordsman's leap strike: it leaps at an enemy standing 15 to 30 away, lands in front of it
// as it faces and strikes it when still close.
#include <memory>
#include <vector>

#include "core/jump.hpp"
#include "engine/core/lifetime.hpp"
#include "skills/active_skill.hpp"

class SkillLeapStrike : public ActiveSkill {
  public:
    static constexpr float kNearest = 15;
    static constexpr float kFarthest = 30;
    static constexpr std::size_t kMaxCandidates = 4;
    static constexpr float kLandAhead = 5;
    static constexpr float kLeapHeight = 5;
    static constexpr float kLeapTime = 0.5f;
    // The strike lands on an enemy nearer than this.
    static constexpr float kStrikeReach = 8;
    static constexpr int kLeapEffect = 12;
    static constexpr int kStrikeEffect = 11;
    static constexpr const char* kSound = "whoosh";

    std::vector<eng::Handle<Unit>> leapCandidates;
    std::unique_ptr<Jump> jump;
    eng::Handle<Unit> chosenEnemy;

    SkillLeapStrike();

    // Needs a target and an enemy in the ring.
    bool BeginCast(Unit* castTarget) override;
    // The leap at one candidate; a candidate gone by now means no leap and the cast ends.
    void OnSpellStart() override;
    // The jump's report: on arrival the cast ends and a close enemy is struck.
    void OnLanded(int code);
    // Up to four enemies in the ring, in the side's order.
    void CollectLeapTargets();

  private:
    void EndSkillState();
};
