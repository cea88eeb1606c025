#pragma once
// A unit's state machine: what the unit is doing (walking, attacking, casting, jumping, or held
// by something else: frozen, stunned, falling, thrown, spun, pulled, knocked away). Others never
// add or drop states themselves; they call the enter operations, whose guards decide which state
// may cut in on which. Every frame it steps the states (last entered first), the unit's running
// skills, looks for an enemy in reach when the unit has nothing better to do, and shows the
// enemies in reach to the unit's passive skills.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/states/arrival_list.hpp"
#include "combat/states/vortex_state.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Collider;
}
class ActiveSkill;
class AttackState;
class BaseEntity;
class ControlledState;
class DiscardedState;
class DizzyState;
class DropState;
class FlyByHitState;
class FlyState;
class FreezeState;
class HitbackState;
class MapPlace;
class Player;
class SDFlyState;
class SDWalkState;
class Skill;
class SkillState;
class SpiralState;
class Unit;
class UnitState;
class WalkState;

class FSM : public eng::Component {
  public:
    FSM();
    ~FSM() override;

    eng::Handle<Unit> owner;
    std::unique_ptr<WalkState> mWalkState;
    std::unique_ptr<AttackState> mAttackSate;
    std::unique_ptr<FreezeState> mFreezeState;
    std::unique_ptr<SkillState> mSkillState;
    std::unique_ptr<DizzyState> mDizzyState;
    std::unique_ptr<DropState> mDropState;
    std::unique_ptr<DiscardedState> mDiscardedState;
    std::unique_ptr<SpiralState> mSpiralState;
    std::unique_ptr<VortexState> mVortexState;
    std::unique_ptr<HitbackState> mHitbackState;
    std::unique_ptr<FlyByHitState> mFlyByHitState;
    std::unique_ptr<SDFlyState> mSDFlyState;
    std::unique_ptr<SDWalkState> mSDWalkState;
    std::unique_ptr<FlyState> mFlyState;
    // Skills that run over several frames; they put themselves in and take themselves out.
    std::vector<std::shared_ptr<Skill>> ssks;
    // The active states in order of entry (owned by the fields above).
    std::vector<UnitState*> stateList;
    // Beside each unit inside the attack range: its side when last looked at, valid while the
    // side epoch stays `sidesEpoch_`; the scan passes over the owner's own side without
    // touching those units (they can never be its targets).
    struct Seen {
        const Player* side = nullptr;
        bool fair = false;  // a fair target when it arrived: it is in `ems` too
        bool foe = false;   // not of the owner's side (as the sides stood when last looked at)
    };
    struct NoExtra {};
    // Every unit inside the attack range, friend or foe, in order of arrival. Arrivals and
    // departures cost the same however many are inside.
    ArrivalList<Unit, Seen> entitys;
    // Those that were fair targets when they arrived.
    ArrivalList<Unit, NoExtra> ems;
    // The contact scan may start attacks (the battle controller holds the battle unit back).
    bool canMoveAtk = true;
    // The contact scan may pick targets.
    bool canCheckAtk = true;
    // The attack state's blows do something.
    bool canAtk = true;
    // The unit hurts by touch: it strikes on its countdown with no swing, and clearing its
    // states leaves its animation speed alone.
    bool isTouchDamage = false;
    bool canChangeWP = true;

    // --- Queries ---
    // A state of that kind is in the list, ended or not.
    template <class T>
    bool HasState() const {
        for (UnitState* s : stateList)
            if (dynamic_cast<T*>(s)) return true;
        return false;
    }
    // A state of one of the kinds is in the list and not ended.
    template <class... Ts>
    bool HasActiveState() const {
        for (UnitState* s : stateList)
            if (IsActive(s) && (... || (dynamic_cast<Ts*>(s) != nullptr))) return true;
        return false;
    }
    // Nothing holds the unit: no forced state, no jump, no cast that took it over.
    bool CanAct() const;
    bool IsFree() const { return CanAct(); }
    bool CanBeControlled() const;
    bool IsIdle() const;
    bool IsNotDizzy() const;
    bool IsInFlyState() const;
    bool IsInSkillState() const;
    bool HasNoState() const { return stateList.empty(); }
    bool CanChangeWeapon() const;
    // The skill's gauge and cooldown allow a cast and the unit's states let it through.
    bool CanCast(const ActiveSkill& skill) const;

    // --- The list ---
    // Appends the state unless it is already listed (an ended one then stays ended).
    void AddState(UnitState* state);
    // Flags the first state of the kind ended and runs its exit; with nothing left the unit
    // stands idle. Whether one was found.
    template <class T>
    bool EndState() {
        return EndFirst([](UnitState* s) { return dynamic_cast<T*>(s) != nullptr; }, true);
    }
    // The same without the exit step.
    template <class T>
    bool EndStateQuietly() {
        return EndFirst([](UnitState* s) { return dynamic_cast<T*>(s) != nullptr; }, false);
    }
    // Exits and drops every state at once, last first; does nothing while a pull holds the unit.
    void ClearStates();
    // The same for the states the unit chose itself; forced states stay.
    void ClearFreeStates();

    // --- Entering states ---
    void EnterAttackState(Unit* target);
    void WalkTo(eng::Vec3 point);
    void SDWalk(bool left);
    // The battle unit's own jump.
    void Jump();
    // An arc onto a place: its near end, or a random point of it with isPct.
    void Jump(MapPlace* place, bool isPct);
    // Starts the skill when its gauge, cooldown and the unit's states allow; a skill that takes
    // the unit over clears every other state. True when the skill started.
    bool TryCastSkill(const std::shared_ptr<ActiveSkill>& skill, Unit* target);
    void EnterFreezeState();
    void EnterSpiralState(BaseEntity* src);
    void EnterHitbackState(BaseEntity* src, float powerX, float powerY);
    void EnterFlyByHitState(BaseEntity* src, float powerX, float powerY);
    void EnterDizzyState(float duration);
    void EnterDropState();
    void EnterDiscardedState(Unit* thrower);
    void EnterVortexState(BaseEntity* src, eng::Object* centre, int force, VortexCallBack callBack);

    // --- Attacks ---
    // Offers the unit as a target: true when it was a fair one (also when the unit was too
    // busy to take it on), so the scan stops there.
    virtual bool TryAttack(Unit* unit);
    void ScanForTarget();
    // The attack-range trigger reports what comes and goes.
    void OnUnitEnter(eng::Collider* collider);
    void OnUnitExit(eng::Collider* collider);
    // An ignored unit takes on nobody and drops its attack.
    void SetIgnore(bool ignore);
    void PlayWalkAction();

    // --- Animation events ---
    void OnAttackHit();
    void OnAttackEndCallBack();
    void OnControlEndCallBack();
    void OnSpellStart();
    void StopSkill();
    void CancelSkill();
    void RemoveSkillState();

    void Awake() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    static bool IsActive(const UnitState* s);
    // Finds the owner and builds the states every unit needs; false without a unit.
    bool Bind();
    template <class Pred>
    bool EndFirst(Pred matches, bool runExit) {
        UnitState* found = nullptr;
        for (UnitState* s : stateList)
            if (matches(s)) {
                found = s;
                break;
            }
        if (!found) return false;
        MarkEnded(*found, runExit);
        return true;
    }
    void MarkEnded(UnitState& state, bool runExit);
    // Exits and drops, last first, the states the predicate picks.
    template <class Pred>
    void ExitAndRemove(Pred picks);
    // The enemies in reach that still exist.
    void PruneGone();
    // Drops the entry at place i of `entitys`.
    void EraseEntity(std::size_t i);

    std::uint64_t sidesEpoch_ = 0;
    std::size_t foes_ = 0;  // entries marked `foe`: with none, the scan has nobody to try
};
