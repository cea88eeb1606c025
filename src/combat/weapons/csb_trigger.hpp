#pragma once
// The slowing zone of a WeaponCSB: enemies inside lose 30 % of their move and attack speed and
// take 40 % of the owner's attack every 0.3 game seconds. Zones overlapping on one unit share
// one slow record in the unit's effect table; the strongest slow holds, and the last zone to
// let go gives back what was taken.
#include <string>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Collider;
}
class Unit;
class WeaponCSB;

class CSBTrigger : public eng::Component {
  public:
    // The key of the slow record in each unit's effect table, the same for every such zone.
    static constexpr const char* kEffectKey = "CSBSlow";
    static constexpr float kSlowShare = 0.3f;
    static constexpr float kDamageShare = 0.4f;
    static constexpr float kTickSeconds = 0.3f;

    eng::Handle<WeaponCSB> wp;
    // Enemies inside, each once, in order of arrival.
    std::vector<eng::Handle<Unit>> unitsInside;
    std::string effectKey = kEffectKey;
    // Game seconds since the last damage tick.
    float tickTimer = 0;

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    void Update() override;
    // A zone switched off or gone lets go of everyone still inside.
    void OnDisable() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    void Release(Unit& unit);
    void ReleaseAll();
};
