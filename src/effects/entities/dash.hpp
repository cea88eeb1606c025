#pragma once
// The dash strike's entity: it rides on its owner while the owner runs at its target, hits and
// knocks flying every enemy it touches, and once the owner is close to its target on the same
// place the owner rushes straight ahead with its AI off. When its time is up the owner walks
// normally again; that give-back runs once, also when the dash is destroyed early.
#include "effects/entities/skill_entity.hpp"

class Dash : public SkillEntity {
  public:
    static constexpr int kSpeedBonus = 200;
    static constexpr float kRushTime = 1;
    // The closeness window to the target.
    static constexpr float kNearX = 4;
    static constexpr float kNearY = 20;
    static constexpr float kKnockX = 15;
    static constexpr float kKnockY = 30;

    int damage = 0;
    float totalTime = 10;
    eng::Handle<Unit> tagBtu;
    float rushTime = 0;

    // The owner's walk back: AI, target search, the speed bonus and its walk. Once.
    void Restore();

    void OnEntityEnter(BaseEntity* other) override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    void SetOwnerAi(bool on);
    bool restored_ = false;
    // The dash switched the owner's AI off and owes it back.
    bool aiOff_ = false;
};
