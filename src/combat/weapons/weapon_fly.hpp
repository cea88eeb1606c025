#pragma once
// A blade that can be sent flying: launched at a point it flies a quadratic curve bent to a
// random side, then straight on for 100 units, striking every enemy it touches on the way.
// At rest it only lists the enemies touching it. A blade flies once: after its first flight
// every later launch ends at once. Nothing in the battle launches it on its own.
#include <vector>

#include "combat/weapons/weapon.hpp"
#include "engine/core/math.hpp"

class WeaponFly : public Weapon {
  public:
    // Speed of the flight, units per second, and the length of the straight run past the curve.
    static constexpr float kFlySpeed = 500;
    static constexpr float kDashLength = 100;
    // The hit effect stays this long (seconds).
    static constexpr float kEffectSeconds = 1;

    // Flights left; one less each time a flight ends.
    int shootCount = 50;
    // Where on the way the control point sits, and how far its side offset reaches.
    float bendFactor = 0.7f;
    eng::Vec2 curveStart;
    eng::Vec2 curveEnd;
    // While on the curve the blade's up axis points along its motion.
    bool canRotation = true;
    // Segments of the curve: it is sampled at `stepCount` + 1 points.
    float stepCount = 50;
    // The flight has ended; it stays set.
    bool isOver = false;
    // Side the curve bends to: -1, 0 or 1.
    int bendSide = 1;
    float readyTimer = 0;
    bool isReady = true;
    eng::Vec3 lastStep;
    eng::Vec3 dashEnd;
    // From the first launch on, contacts strike instead of being listed.
    bool isFlying = false;
    // Enemies touching the resting blade, in order of contact; a unit may stand here twice.
    std::vector<eng::Handle<Unit>> touchingUnits;

    bool BeginFlight(eng::Vec2 point);
    void Stop() { isOver = true; }
    static eng::Vec3 QuadraticBezier(eng::Vec3 start, eng::Vec3 control, eng::Vec3 end, float t);
    void StrikeTouched(Unit& unit);
    void SpawnEffectAt(eng::Vec3 point);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    void Read(eng::FieldReader& f) override;

  private:
    static eng::Routine FlyAlongCurve(eng::Handle<WeaponFly> self, eng::Vec3 control);
    static eng::Routine DestroyLater(eng::Handle<eng::Object> effect);
    // One frame's move toward the point, at most the flight speed.
    void MoveToward(eng::Vec3 point, bool flat);
};
