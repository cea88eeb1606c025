#pragma once
// An iron caltrop on the ground: the next enemy to step on it is struck and the caltrop is used
// up; with the caltrop perk's first upgrade it lasts four steps.
#include "effects/entities/skill_entity.hpp"

class Caltrop : public SkillEntity {
  public:
    static constexpr int kUpgradedUses = 4;

    int damage = 0;
    int usesLeft = 1;

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Start() override;
    void Read(eng::FieldReader& f) override;

  private:
    // Reads the upgrade once, at the start or at an entry the physics reports before it.
    void Prepare();
    bool prepared_ = false;
};
