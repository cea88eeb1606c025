#pragma once
// The zone of the gourd: enemies inside take a set inner hit every 0.2 game seconds and take
// more from inner hits while they stand in it. The gourd writes the amount and the share every
// frame while the zone is up; each unit gives back exactly the share it was lent on arrival.
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Collider;
}
class Unit;
class WeaponHHL;

class HHLTrigger : public eng::Component {
  public:
    static constexpr float kTickSeconds = 0.2f;

    // The gourd the zone belongs to; its owner is the attacker.
    eng::Handle<WeaponHHL> wp;
    // Enemies inside, each once, in order of arrival.
    std::vector<eng::Handle<Unit>> unitsInside;
    // Damage per tick and the share of inner hits lent to each unit inside.
    int damage = 0;
    float fsPct = 0;
    // Game seconds since the last damage tick.
    float tickTimer = 0;

    // The share the unit inside was lent; 0 for a unit not inside.
    float LentTo(const Unit* unit) const;

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    void Update() override;
    // A zone switched off or gone takes back its share from everyone still inside.
    void OnDisable() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    void ReleaseAll();
    // What each unit inside was lent, by position in `unitsInside`.
    std::vector<float> lent_;
};
