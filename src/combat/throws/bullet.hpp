#pragma once
// The plainest shot: it strikes every enemy it touches with its owner's attack and is gone
// 5 s after it appears. Its template moves it; the launches of the base work too.
#include "combat/throws/throw.hpp"

class Bullet : public Throw {
  public:
    // Template settings for the template's own motion; the bullet itself does not read them.
    bool canRotation = true;
    float bulletSpeed = 50;
    eng::Vec3 ysPoint{};
    eng::Vec3 ctlPoint{};
    bool isOver = false;

    eng::Routine LifetimeRoutine();
    void Finish();

    void Awake() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void Read(eng::FieldReader& f) override;
};
