#pragma once
// The gourd: a companion that hovers by its owner. When an enemy comes into its range while it
// is charged it opens its zone for 8 s: the gourd pulses, turns toward the first enemy in range,
// and its zone wears down every enemy inside with inner hits and makes them take more from inner
// hits. Then it closes and recharges for 4 game seconds.
#include <string>
#include <vector>

#include "combat/weapons/weapon.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/math.hpp"

class HHLTrigger;

class WeaponHHL : public Weapon {
  public:
    enum ZoneState { Recharging = 0, Charged = 1, Open = 2 };
    static constexpr float kRecharge = 4;
    static constexpr float kPulseScale = 2.3f;
    static constexpr float kPulseSeconds = 0.2f;

    // The zone's object, shown while it is open, and the part that turns toward the target.
    eng::Handle<eng::Object> skillEnity;
    eng::Handle<eng::Object> allTr;
    // Enemies in range, in order of entry, each once; the first is the target.
    std::vector<eng::Handle<Unit>> targetsInRange;
    // The pulse of the picture while it runs.
    eng::TweenHandle tween;
    bool pulsing = false;
    eng::Vec3 restScale{1, 1, 1};
    eng::Handle<HHLTrigger> hhlTri;
    float rechargeLeft = 0;
    // Scaled seconds the zone stays open.
    float openTime = 8;
    int zoneState = Charged;
    float aimTimer = 0;
    eng::Handle<Unit> aimTarget;
    float aimStartAngle = 0;

    void OnRangeEnter(eng::Collider* collider) override;
    void OnRangeExit(eng::Collider* collider) override;
    void On();
    void Off();
    static std::string GetDescription(int level);

    void Start() override;
    void Update() override;
    // A gourd put away while open closes as at the end of its period, so it never stays open.
    void OnEnable() override;
    void Read(eng::FieldReader& f) override;

  private:
    static eng::Routine OpenPeriod(eng::Handle<WeaponHHL> self);
    void Close();
    void Aim();
};
