#pragma once
// A computer unit's walk to a point of the map, place by place: the destination becomes a place,
// the places to cross become a path, and the unit walks it leg by leg: along a place to its end,
// onto the next place where the two touch, or with a jump where they do not. Flyers ignore the
// places and fly straight at the point.
#include <deque>

#include "combat/states/unit_state.hpp"
#include "engine/core/math.hpp"

class MapPlace;

class WalkState : public UnitState {
  public:
    using UnitState::UnitState;

    // Places touch when they are closer than this on both axes; a unit walks from one onto the
    // next, and jumps otherwise.
    static constexpr float kStepGap = 2;
    // A leg is done this close to its point, across and up.
    static constexpr float kReachX = 2;
    static constexpr float kReachY = 4;
    // A jump goes straight from where the unit stands when its landing is this close across.
    static constexpr float kJumpReach = 8;
    // The destination is looked for on the ground from this high above it, this far down.
    static constexpr float kProbeRise = 3;
    static constexpr float kProbeLength = 5;
    // Seconds between two puffs of dust under the feet.
    static constexpr float kStepEffectInterval = 0.3f;

    // Places still to visit, first to last.
    std::deque<MapPlace*> path;
    // Time since the last puff of dust.
    float stepTimer = 0;
    // Where a flyer is headed.
    eng::Vec3 flyTarget{};
    // The ground under the requested point, and its place.
    eng::Vec2 destPoint{};
    MapPlace* startPlace = nullptr;
    MapPlace* destPlace = nullptr;
    // The unit is walking to the edge of its place before it jumps.
    bool edgeWalk = false;
    // Where the current leg ends (depth 0).
    eng::Vec3 legTarget{};

    // False when no walk to the point is possible; the machine then ends the state.
    bool Start(eng::Vec3 point);
    // Fills the path from the start place to the destination place: up and down the
    // sub-place chains and along the top-level places, always from the start to the
    // destination, both included.
    void BuildPath();
    // Takes the next place of the path and sets out for it.
    void NextLeg();

    void Exit() override {}
    void Update() override;

  private:
    void UpdateGround(Unit& u);
    void UpdateFlying(Unit& u);
};
