#pragma once
// The axe's hot wheel: its caster turns into a spinning wheel for some seconds. The caster's
// picture and weapon vanish, it rides inside the wheel, cannot be hurt and ignores gravity and
// the terrain; the battle unit's wheel is steered in four directions by the player. The wheel
// grinds every enemy it touches twice a second and shows the seconds left above itself. Its
// owner is given back what the wheel took from it once: at the end, or whenever the wheel goes.
#include "effects/entities/skill_entity.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/object.hpp"

class HotWheel : public SkillEntity {
  public:
    static constexpr float kSpeed = 20;
    static constexpr float kHitInterval = 0.5f;
    static constexpr float kSpinSeconds = 0.7f;
    // Shorter steering directions than this move nothing.
    static constexpr float kDeadZone = 1e-5f;
    static constexpr const char* kSound = "wheel_grind";

    // The child that spins.
    eng::Handle<eng::Object> wheel;
    // Seconds left, counted down once a real second.
    float totalTime = 10;
    // Game seconds since the last hit pass and since the last countdown step.
    float hitTimer = 0;
    float secondTimer = 0;

    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    // Along the normalised direction; a direction of length kDeadZone or less moves nothing.
    void MoveInDirection(eng::Vec3 direction);

    // Only valid enemies are listed.
    void OnEntityEnter(BaseEntity* other) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    void MoveBy(eng::Vec2 direction);
    // Gives the owner back its picture, weapon, physics, gravity, terrain and weapon change,
    // and the controller its steering; once.
    void Restore();

    bool applied_ = false;
    bool restored_ = false;
    eng::TweenHandle spin_;
};
