#pragma once
// The lightning staff: a companion that hovers by its owner and, once charged, strikes one of
// the enemies in its range with a bolt that leaps on from unit to unit (depth first, each
// leap shorter than `range`, weaker by a fifth each time). Each struck unit takes an inner
// hit, is slowed for 3.6 s and loses inner defence for good.
#include <string>
#include <vector>

#include "combat/weapons/weapon.hpp"

class WeaponTLZ : public Weapon {
  public:
    // The bolt stays this long; the slow is given back this long after the strike.
    static constexpr float kBoltSeconds = 0.6f;
    static constexpr float kSlowSeconds = 3.6f;
    // The staff shows its spent picture this long after a discharge.
    static constexpr float kOffSeconds = 1;
    static constexpr float kBoltWidth = 2.5f;

    // Pictures of the charged and the spent staff.
    std::string spOn;
    std::string spOff;
    // Longest leap between two units.
    float range = 30;
    // Enemies inside the range trigger, in order of entry; a unit may stand here twice.
    std::vector<eng::Handle<Unit>> inRangeUnits;
    // Units struck by the discharge under way.
    std::vector<eng::Handle<Unit>> struckUnits;
    // Plain frame seconds to the next discharge.
    float cooldownLeft = 0;
    // Most units one discharge strikes.
    int count = 4;
    int strikesLeft = 0;

    void OnRangeEnter(eng::Collider* collider) override;
    void OnRangeExit(eng::Collider* collider) override;
    void Discharge();
    void StrikeUnit(BaseEntity& source, Unit& target, int damage);
    void ChainFrom(Unit& last, int damage);
    // Shows the spent picture a second from now.
    void TurnOffLater();
    static std::string GetDescription(int level);

    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    static eng::Routine Off(eng::Handle<WeaponTLZ> self);
    void ShowSprite(const std::string& name);
};
