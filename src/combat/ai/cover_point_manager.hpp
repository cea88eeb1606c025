#pragma once
// The battle's cover points for watchful units: the children of this object are the points.
// When the battle starts it puts five such units on free points; on the harder difficulty
// levels it sends fresh ones as they fall, up to thirty in a battle. It settles each unit on
// its point, frees the point when the unit leaves to fight, and hands out another free point
// when the unit pulls back.
#include <optional>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class Unit;

// A unit and the point it holds. The point is none while the unit is away fighting (its point
// went back to the free ones), so that no point is ever held twice.
struct CoverSlot {
    CoverSlot(Unit* unit, eng::Object* at);
    eng::Handle<Unit> occupant;
    eng::Handle<eng::Object> point;
};

class CoverPointManager : public eng::Component {
  public:
    // The template position of the watchful unit in the scene's library.
    static constexpr int kUnitIndex = 15;
    // Units put out when the battle starts, and the most sent in one battle.
    static constexpr int kFirstSpawn = 5;
    static constexpr int kMaxSpawns = 30;
    // Fresh units come only above this difficulty level, while this few records are left.
    static constexpr int kRefillDifficulty = 2;
    static constexpr int kRefillBelowRecords = 4;
    // How far below a settled unit its alert box may reach for the ground.
    static constexpr float kGroundReach = 80;
    // An engaged unit's settling skill ends this long after it leaves its point.
    static constexpr float kEngageCancelDelay = 2;

    std::vector<eng::Handle<eng::Object>> freePoints;
    std::vector<CoverSlot> assignments;
    // From a point to where its unit stands.
    eng::Vec3 spawnOffset{0, -4, 0};
    int spawnCount = 0;
    float releaseTimer = 0;
    bool started = false;

    bool HasAssignment(const Unit& unit) const;
    // A unit that wants to leave its point and fight: only while above 90 % of its hit points.
    // It then plays its call-out, its point goes back to the free ones, and its settling skill
    // is cancelled two seconds later.
    bool TryEngage(Unit& unit);
    // Takes a free point for a unit that pulls back, and holds the unit back from targets
    // until it settles there. Where it should walk to; none when no point is free.
    std::optional<eng::Vec2> TakeRetreatPoint(Unit& unit);
    bool HasFreePoint() const;
    // A unit that cannot reach the point it holds gives it back to the free ones; its record
    // stays, holding none.
    void ReleasePoint(Unit& unit);
    // Puts a new watchful unit on a random free point; nothing when none is free.
    void SpawnAtRandomPoint();
    // The unit casts its settling skill on itself, forgets its last attacker and takes targets
    // again, and its alert box is stretched down to the ground below it.
    void SettleUnit(Unit& unit);

    // The once-a-second pass: a record whose unit is gone or dead gives its point back (once)
    // and goes. Shared with the point spawner.
    static void ReleaseFallen(std::vector<eng::Handle<eng::Object>>& freePoints,
                              std::vector<CoverSlot>& assignments);
    // Adds the frame time to the timer and runs the pass on the first frame past a second.
    static void TickRelease(float& timer, std::vector<eng::Handle<eng::Object>>& freePoints,
                            std::vector<CoverSlot>& assignments);
    // The battle's units are out: the unit container is active.
    static bool BattleStarted();

    void Start() override;
    void Update() override;

  private:
    CoverSlot* FindSlot(const Unit& unit);
    const CoverSlot* FindSlot(const Unit& unit) const;
    static eng::Routine CancelSkillLater(eng::Handle<Unit> unit, float seconds);
};
