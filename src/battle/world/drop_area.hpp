#pragma once
// A pit of the battle map (a river bend, a chasm) that swallows whoever falls in. A unit loses a
// quarter of its hit points, vanishes, and two game seconds later climbs back at one of the
// battle's drop points; a skill entity marked to die in such areas is simply destroyed.
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class Unit;

class DropArea : public eng::Component {
  public:
    // Slot of the template library's effects that marks a fall at the drop point (a whirl).
    static constexpr int kFallEffect = 17;
    // How long the fallen unit stays out of play, and how long it takes to grow back in.
    static constexpr float kRespawnDelay = 2.0f;
    static constexpr float kRegrowTime = 1.0f;

    // Takes the unit out of play; runs on the area, so it outlives nothing but the area.
    eng::Routine StartRespawnRoutine(eng::Handle<eng::Object> effect, eng::Handle<Unit> unit);

    void Start() override;
    void OnTriggerEnter(eng::Collider* other) override;
};
