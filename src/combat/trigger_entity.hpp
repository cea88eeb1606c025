#pragma once
// A range trigger: a child object with a trigger collider that turns the physics contacts into
// the combat events of its parent. Every contact reaches the parent entity's enter and leave
// hooks; by its own object's name it is also a unit's or weapon's attack range (for the state
// machine and the weapon) or a unit's alert range (for the AI).
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Collider;
}
class BaseEntity;
class FSM;
class HumanAI;
class Weapon;

class TriggerEntity : public eng::Component {
  public:
    // Receivers; the template may set them, else the parent's own are taken at creation
    // (the weapon only ever comes from the template).
    eng::Handle<FSM> fsm;
    eng::Handle<Weapon> wp;
    eng::Handle<HumanAI> ai;
    eng::Handle<BaseEntity> entity;

    // Named as a unit's attack child, or as its alert child.
    bool IsAttackRange() const;
    bool IsAlertRange() const;
    // Colliders that move with no body are the fixed scenery: ground, walls, buildings.
    static bool IsScenery(const eng::Collider& collider);

    void Awake() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    void Read(eng::FieldReader& f) override;
};
