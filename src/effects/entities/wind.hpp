#pragma once
// A gust over the ground: the units of other sides inside it float on a frictionless cushion
// and are pushed sideways until they move at `kPushSpeed` with it. Every float it starts is
// given back, whether the unit walks out or the gust is destroyed around it.
#include "core/unit.hpp"
#include "effects/entities/skill_entity.hpp"

class Wind : public SkillEntity {
  public:
    static constexpr float kPushSpeed = 4;

    // Blows toward -x when set, else toward +x.
    bool left = false;
    // The slippery material the floating units wear.
    Unit::SurfaceMaterial cushion{0.0f, 0.0f};

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;
};
