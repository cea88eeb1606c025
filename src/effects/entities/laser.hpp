#pragma once
// A lasting beam: its picture and hit box grow from the entity's origin along its local x axis
// toward an aim point, every unit in it takes an inner hit every 0.2 real seconds, and after
// `timeLength` ticks it collapses. A turret's beam may follow the turret: it stands on it and
// points from it at the spot it was aimed at.
#include "effects/entities/skill_entity.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

namespace eng {
class BoxCollider;
class SpriteRenderer;
}  // namespace eng

class Laser : public SkillEntity {
  public:
    static constexpr float kTickSeconds = 0.2f;
    // Below this height the collapsing beam is gone.
    static constexpr float kCollapsedHeight = 1e-3f;

    // The beam's picture (drawn at an adjustable size) and its hit box.
    eng::Handle<eng::SpriteRenderer> renderer;
    eng::Handle<eng::BoxCollider> collider2D;
    // Damage per tick, truncated when dealt.
    float damage = 0;
    // Growth speed of the beam's length (units per second); it rises by 1 every second.
    float spd = 3;
    // Ticks after which the beam collapses.
    int timeLength = 18;
    // Real seconds since the last tick, ticks dealt, seconds of collapse so far.
    float tickTimer = 0;
    float tickCount = 0;
    float fadeTimer = 0;
    // The world point the beam points at, once aimed; a zero point can be aimed at too.
    eng::Vec3 aimPoint;
    bool aimed = false;
    // When set the beam stands on it and turns from it toward the aim point every frame.
    eng::Handle<eng::Object> followTarget;
    bool fading = false;

    // Aims the beam and turns it from `from` toward the target.
    void SetPositionAndAim(eng::Vec3 targetPoint, eng::Vec3 from);
    // Aims the beam and makes it follow the object; it acts on it from its next frame.
    void SetTargetAndFollow(eng::Vec3 targetPoint, eng::Object* follow);

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    void Tick();
    void Grow();
};
