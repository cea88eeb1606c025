#pragma once
// The shield of the shield art: raised in front of its owner while the art charges, then
// thrown straight ahead; it hovers and flies back, shrinking as it comes. While it is away its
// owner fights in the shield style with an attack bonus; the return ends both. Whatever the
// flight gave the owner is taken back once: at the return, or whenever the shield goes.
#include "effects/entities/skill_entity.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"

class Shield : public SkillEntity {
  public:
    static constexpr float kSpeed = 20;
    // Closer than this to its owner the returning shield has arrived.
    static constexpr float kArrival = 5;

    // The attack bonus the owner holds for the flight.
    int addVal = 0;
    float speed = 0;
    float travelLeft = 0;
    float hoverTime = 0;
    bool moving = false;
    bool returning = false;
    eng::Vec3 minScale{1, 1, 1};
    float returnDistance = 0;
    eng::Vec3 returnScale{1, 1, 1};
    bool hoverStarted = false;
    // What the owner's state machine allowed before the flight let it attack while moving; the
    // return puts that back (a computer-controlled owner keeps fighting on its own).
    bool ownerCanMoveAtk = false;

    void StartMove(float distance, float seconds);

    // The shield touches nobody.
    void OnEntityEnter(BaseEntity* /*other*/) override {}
    void OnEntityExit(BaseEntity* /*other*/) override {}
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Gives the owner back its weapon, weapon change and attack, once; only a launched shield
    // gave anything.
    void RestoreOwner(bool arrived);
    static eng::Routine Hover(eng::Handle<Shield> self, float seconds);

    bool restored_ = false;
};
