#pragma once
// The curving sword: appears above its owner, grows to full size on the spot, then flies to
// where its target stood along a randomly bent curve, one curve point a frame, and dashes on
// past it, striking every enemy it crosses.
#include "combat/throws/throw.hpp"

class ThrowBJFJ : public Throw {
  public:
    eng::Handle<Unit> target;
    // Share of the way to the curve's control point, and scale of its sideways offset.
    float bendFactor = 0.7f;
    // The dash after the curve, units per second.
    float speed = 500;
    // -1, 0 or 1: the side of the bend, drawn when the flight begins.
    int bendSide = 1;
    eng::Vec3 curveStart{};
    eng::Vec3 curveEnd{};
    eng::Vec3 holdPosition{};
    eng::Vec3 lastStep{};
    eng::Vec3 dashEnd{};
    // Turn the sword along its path on the curve.
    bool canRotation = true;
    // Curve steps, set when the flight begins.
    float stepCount = 100;
    bool isOver = false;
    // Template settings of the sword's picture and aim; the flight reads none of them.
    bool is2D = false;
    bool isLinder = false;
    bool isPenetrate = false;
    eng::TemplateRef bulletPre;
    bool shooting = false;
    bool bulletOver = false;
    int shootCount = 50;
    eng::Vec3 MidPoint{};
    eng::Vec3 ysPoint{};
    eng::Vec3 ctlPoint{};

    // Grows on the spot for half a second, then flies at the target. Always true.
    bool LaunchAt(Unit* launcher, Unit* at);
    void BeginFlight();
    eng::Routine FlyAlongCurve(eng::Vec3 control);
    static eng::Vec3 QuadraticBezier(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, float t);
    void HitUnit(Unit& unit) override;
    void Finish();

    // While it grows it stays where it was launched.
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void Read(eng::FieldReader& f) override;
};
