#pragma once
// A short horn blast: once aimed, its picture and hit box grow from the entity's origin along
// its local x axis for one second, then it flattens away. Every unit of another side that
// enters it takes one heavy blow on entry; staying inside costs nothing more.
#include "effects/entities/skill_entity.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

namespace eng {
class BoxCollider;
class SpriteRenderer;
}  // namespace eng

class Horn : public SkillEntity {
  public:
    static constexpr float kGrowSeconds = 1;
    // Growth of the growth speed, per second.
    static constexpr float kSpeedGain = 10;
    static constexpr int kAttackFactor = 10;
    // Below this height the flattening blast is gone.
    static constexpr float kCollapsedHeight = 1e-3f;

    eng::Handle<eng::SpriteRenderer> renderer;
    eng::Handle<eng::BoxCollider> collider2D;
    float growthSpeed = 15;
    float growTimer = 0;
    float fadeTimer = 0;
    eng::Vec3 aimPoint;
    // Nothing happens before it is aimed; a zero point can be aimed at too.
    bool aimed = false;
    bool shrinking = false;

    // Aims the blast and turns it from `from` toward the target.
    void SetPositionAndAim(eng::Vec3 targetPoint, eng::Vec3 from);

    // One blow to an entering unit of another side; nothing is listed.
    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Update() override;
    void Read(eng::FieldReader& f) override;
};
