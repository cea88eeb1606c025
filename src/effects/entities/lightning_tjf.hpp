#pragma once
// A lightning strike aimed at the player's battle unit, with no owner: a second of warning,
// a second in which it strikes the battle unit once if it stands there, a second of afterglow.
#include "effects/entities/skill_entity.hpp"

class LightningTJF : public SkillEntity {
  public:
    static constexpr float kStepSeconds = 1;
    static constexpr float kThrowX = 20, kThrowY = 30;
    static constexpr float kHpShare = 0.2f;
    static constexpr int kGaugeRise = 80;
    static constexpr const char* kToastKey = "strike_toast";

    // The strike is over: it hit, or its strike second ended.
    bool struck = false;
    // The bolt's picture, shown for the strike second.
    eng::Handle<eng::Object> bolt;

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Start() override;
    void Read(eng::FieldReader& f) override;

  private:
    eng::Routine Strike();
};
