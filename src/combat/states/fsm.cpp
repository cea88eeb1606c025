#include "combat/states/fsm.hpp"

#include <algorithm>

#include "battle/battle_controller.hpp"
#include "combat/states/attack_state.hpp"
#include "combat/states/controlled_state.hpp"
#include "combat/states/discarded_state.hpp"
#include "combat/states/dizzy_state.hpp"
#include "combat/states/drop_state.hpp"
#include "combat/states/fly_by_hit_state.hpp"
#include "combat/states/fly_state.hpp"
#include "combat/states/freeze_state.hpp"
#include "combat/states/hitback_state.hpp"
#include "combat/states/sd_fly_state.hpp"
#include "combat/states/sd_walk_state.hpp"
#include "combat/states/skill_state.hpp"
#include "combat/states/spiral_state.hpp"
#include "combat/states/walk_state.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "effects/passive/passive_skill.hpp"
#include "engine/animation/animator.hpp"
#include "engine/physics/collider.hpp"
#include "skills/active_skill.hpp"

JIANGHU_COMPONENT(FSM);

FSM::FSM() = default;
FSM::~FSM() = default;

bool FSM::IsActive(const UnitState* s) {
    return s && !s->ended;
}

bool FSM::Bind() {
    if (mAttackSate) return owner.get() != nullptr;
    Unit* u = owner.get();
    if (!u) u = GetComponent<Unit>();
    if (!u) return false;
    owner = u;
    mWalkState = std::make_unique<WalkState>(*u, *this);
    mAttackSate = std::make_unique<AttackState>(*u, *this);
    mFlyState = std::make_unique<FlyState>(*u, *this);
    mSDFlyState = std::make_unique<SDFlyState>(*u, *this);
    mSDWalkState = std::make_unique<SDWalkState>(*u, *this);
    return true;
}

void FSM::Awake() {
    Bind();
}

void FSM::Read(eng::FieldReader& f) {
    f.Field("canMoveAtk", canMoveAtk);
    f.Field("canCheckAtk", canCheckAtk);
    f.Field("canAtk", canAtk);
    f.Field("isTouchDamage", isTouchDamage);
    f.Field("canChangeWP", canChangeWP);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool FSM::CanAct() const {
    return !HasActiveState<ControlledState, FlyState, SDFlyState, SkillState>();
}

bool FSM::CanBeControlled() const {
    return !HasActiveState<ControlledState, SkillState>();
}

bool FSM::IsIdle() const {
    return !HasActiveState<FlyState, SDFlyState, WalkState, SDWalkState>();
}

bool FSM::IsNotDizzy() const {
    return !HasState<DizzyState>();
}

bool FSM::IsInFlyState() const {
    return HasState<FlyState>();
}

bool FSM::IsInSkillState() const {
    return HasState<SkillState>();
}

bool FSM::CanChangeWeapon() const {
    return !HasActiveState<SkillState>() && canChangeWP;
}

bool FSM::CanCast(const ActiveSkill& skill) const {
    if (!skill.CanCast()) return false;
    return skill.usesSkillState ? CanAct() : CanBeControlled();
}

// ---------------------------------------------------------------------------------------------
// The list

void FSM::AddState(UnitState* state) {
    if (!state) return;
    if (std::find(stateList.begin(), stateList.end(), state) != stateList.end()) return;
    state->ended = false;
    stateList.push_back(state);
}

void FSM::MarkEnded(UnitState& state, bool runExit) {
    state.ended = true;
    if (runExit) state.Exit();
    bool anyLeft = std::any_of(stateList.begin(), stateList.end(), IsActive);
    if (!anyLeft)
        if (Unit* u = owner.get()) u->PlayAction(ActionType::Idle);
}

template <class Pred>
void FSM::ExitAndRemove(Pred picks) {
    for (std::size_t i = stateList.size(); i-- > 0;) {
        // An exit step may itself have shortened the list.
        if (i >= stateList.size()) continue;
        UnitState* s = stateList[i];
        if (!picks(s)) continue;
        s->Exit();
        auto it = std::find(stateList.begin(), stateList.end(), s);
        if (it != stateList.end()) stateList.erase(it);
    }
}

void FSM::ClearStates() {
    // A unit being swallowed stays in the pull whatever else happens to it.
    if (HasState<VortexState>()) return;
    if (!isTouchDamage)
        if (Unit* u = owner.get())
            if (eng::Animator* a = u->animator.get()) a->SetSpeed(1.0f);
    ExitAndRemove([](UnitState*) { return true; });
}

void FSM::ClearFreeStates() {
    ExitAndRemove([](UnitState* s) { return dynamic_cast<ControlledState*>(s) == nullptr; });
}

// ---------------------------------------------------------------------------------------------
// Entering states

void FSM::EnterAttackState(Unit* target) {
    if (!Bind() || !CanAct()) return;
    AddState(mAttackSate.get());
    mAttackSate->Start(target);
}

void FSM::WalkTo(eng::Vec3 point) {
    if (!Bind() || HasActiveState<WalkState>() || !CanAct()) return;
    AddState(mWalkState.get());
    if (!mWalkState->Start(point)) EndState<WalkState>();
}

void FSM::SDWalk(bool left) {
    if (!Bind() || !CanAct()) return;
    AddState(mSDWalkState.get());
    mSDWalkState->Start(left);
}

void FSM::Jump() {
    if (!Bind() || !CanAct()) return;
    ClearStates();
    AddState(mSDFlyState.get());
    mSDFlyState->Jump();
}

void FSM::Jump(MapPlace* place, bool isPct) {
    if (!Bind() || !CanAct()) return;
    ClearStates();
    AddState(mFlyState.get());
    mFlyState->Jump(place, isPct);
}

bool FSM::TryCastSkill(const std::shared_ptr<ActiveSkill>& skill, Unit* target) {
    if (!skill || !Bind() || !CanCast(*skill)) return false;
    if (!mSkillState) mSkillState = std::make_unique<SkillState>(*owner.get(), *this);
    // A skill state that ended earlier this frame still waits in the list for its removal;
    // it leaves quietly now, or clearing the list below would tell the new skill its cast
    // had ended before it began.
    if (skill->usesSkillState && mSkillState->ended)
        std::erase(stateList, static_cast<UnitState*>(mSkillState.get()));
    bool started = false;
    if (mSkillState->Start(skill, target)) {
        skill->cooldownLeft = skill->cooldownTime;
        skill->ResetChargeTimer();
        if (skill->usesSkillState) {
            ClearStates();
            AddState(mSkillState.get());
        }
        started = true;
    }
    // A cast that takes the battle unit over answers the button held during a jump, whether or
    // not the skill agreed to start.
    if (skill->usesSkillState)
        if (BattleController* battle = BattleController::instance)
            if (owner && battle->btlUnit.get() == owner.get()) battle->openSkill.reset();
    return started;
}

void FSM::EnterFreezeState() {
    if (!Bind() || !CanBeControlled()) return;
    ClearStates();
    if (!mFreezeState) mFreezeState = std::make_unique<FreezeState>(*owner.get(), *this);
    AddState(mFreezeState.get());
    mFreezeState->Start();
}

void FSM::EnterSpiralState(BaseEntity* src) {
    if (!Bind() || !CanBeControlled()) return;
    ClearStates();
    if (!mSpiralState) mSpiralState = std::make_unique<SpiralState>(*owner.get(), *this);
    AddState(mSpiralState.get());
    mSpiralState->Start(src);
}

void FSM::EnterHitbackState(BaseEntity* src, float powerX, float powerY) {
    if (!Bind() || !CanBeControlled()) return;
    ClearStates();
    if (!mHitbackState) mHitbackState = std::make_unique<HitbackState>(*owner.get(), *this);
    AddState(mHitbackState.get());
    mHitbackState->Start(src, powerX, powerY);
}

void FSM::EnterFlyByHitState(BaseEntity* src, float powerX, float powerY) {
    if (!Bind() || !CanBeControlled()) return;
    ClearStates();
    if (!mFlyByHitState) mFlyByHitState = std::make_unique<FlyByHitState>(*owner.get(), *this);
    AddState(mFlyByHitState.get());
    mFlyByHitState->Start(src, powerX, powerY);
}

void FSM::EnterDizzyState(float duration) {
    if (!Bind()) return;
    Unit* u = owner.get();
    if ((u->attributes && u->attributes->IsBuilding()) || HasActiveState<SkillState>()) return;
    // A stun lands beside whatever else holds the unit.
    ClearFreeStates();
    if (!mDizzyState) mDizzyState = std::make_unique<DizzyState>(*u, *this);
    AddState(mDizzyState.get());
    mDizzyState->Start(duration);
}

void FSM::EnterDropState() {
    if (!Bind()) return;
    if (HasActiveState<DropState, SkillState, FlyState, SDFlyState, DiscardedState>()) return;
    // A stunned unit keeps its stars while it falls.
    ExitAndRemove([](UnitState* s) { return dynamic_cast<DizzyState*>(s) == nullptr; });
    if (!mDropState) mDropState = std::make_unique<DropState>(*owner.get(), *this);
    AddState(mDropState.get());
    mDropState->Start();
}

void FSM::EnterDiscardedState(Unit* thrower) {
    if (!Bind()) return;
    ClearStates();
    if (!mDiscardedState)
        mDiscardedState = std::make_unique<DiscardedState>(*owner.get(), *this, thrower);
    AddState(mDiscardedState.get());
    mDiscardedState->Start();
}

void FSM::EnterVortexState(BaseEntity* src, eng::Object* centre, int force,
                           VortexCallBack callBack) {
    if (!Bind()) return;
    ClearStates();
    if (!mVortexState) mVortexState = std::make_unique<VortexState>(*owner.get(), *this);
    AddState(mVortexState.get());
    mVortexState->Start(src, centre, force, std::move(callBack));
}

// ---------------------------------------------------------------------------------------------
// Attacks

bool FSM::TryAttack(Unit* unit) {
    Unit* u = owner.get();
    if (!u || !unit || unit->isDestroy || !canCheckAtk || !canMoveAtk) return false;
    if (!GameUtil::IsValidEnemyTarget(*u, unit)) return false;
    EnterAttackState(unit);
    return true;
}

void FSM::ScanForTarget() {
    Unit* self = owner.get();
    if (!self) return;
    const Player* mine = self->GetPlayer();
    if (sidesEpoch_ != PlayerRegistry::SideEpoch()) {
        sidesEpoch_ = PlayerRegistry::SideEpoch();
        foes_ = 0;
        for (std::size_t i = 0; i < entitys.places(); ++i) {
            auto& e = entitys.place(i);
            if (!e.listed) continue;
            if (Unit* u = e.unit.get()) e.extra.side = u->GetPlayer();
            e.extra.foe = e.extra.side != mine;
            foes_ += e.extra.foe;
        }
    }
    if (foes_ == 0) return;
    // A try that fails changes nothing, so the list is walked in place; units of the owner's
    // own side would fail, and are passed over unread. In a crowd most of the list is friends.
    // Places keep their numbers through the walk, whatever a try drops.
    entitys.Hold();
    struct Release {
        ArrivalList<Unit, Seen>& list;
        ~Release() { list.Release(); }
    } release{entitys};
    for (std::size_t i = 0; i < entitys.places(); ++i) {
        const auto& e = entitys.place(i);
        if (!e.listed || !e.extra.foe) continue;
        Unit* u = e.unit.get();
        if (!u) {
            EraseEntity(i);
            continue;
        }
        if (TryAttack(u)) return;
    }
}

void FSM::EraseEntity(std::size_t i) {
    foes_ -= entitys.place(i).extra.foe;
    entitys.RemoveAt(i);
}

void FSM::PruneGone() {
    for (std::size_t i = 0; i < entitys.places(); ++i) {
        const auto& e = entitys.place(i);
        if (e.listed && !e.unit) EraseEntity(i);
    }
    ems.RemoveGone();
}

void FSM::OnUnitEnter(eng::Collider* collider) {
    if (!collider || !Bind()) return;
    Unit* u = collider->object().GetComponent<Unit>();
    if (!u) return;
    // Only an entry that names the unit is asked whether it still lives (an entry of a unit
    // gone before it left names nothing).
    if (entitys.HasLiving(u)) return;
    const bool fair = GameUtil::IsValidEnemyTarget(*owner.get(), u);
    if (fair) ems.Add(u);
    const bool foe = u->GetPlayer() != owner.get()->GetPlayer();
    entitys.Add(u, {u->GetPlayer(), fair, foe});
    foes_ += foe;
}

void FSM::OnUnitExit(eng::Collider* collider) {
    // The unit is going: its range hands back everyone inside at once, and nobody reads these
    // lists again. Emptied in one go rather than entry by entry.
    if (object().IsDestroying()) {
        entitys.Clear();
        ems.Clear();
        foes_ = 0;
        return;
    }
    Unit* u = collider ? collider->object().GetComponent<Unit>() : nullptr;
    // By identity alone: entries of units gone meanwhile are dropped where they are read.
    bool fair = false;
    entitys.RemoveAll(u, [&](const Seen& seen) {
        fair |= seen.fair;
        foes_ -= seen.foe;
    });
    // Only a fair arrival went into `ems`.
    if (fair) ems.RemoveAll(u);
    if (u && mAttackSate) mAttackSate->NoteTargetLeft(u);
}

void FSM::SetIgnore(bool ignore) {
    if (Unit* u = owner.get()) u->isIgnore = ignore;
    if (ignore) EndState<AttackState>();
}

void FSM::PlayWalkAction() {
    Unit* u = owner.get();
    if (u && u->currentAction != ActionType::Attack) u->PlayAction(ActionType::Walk);
}

// ---------------------------------------------------------------------------------------------
// Animation events

void FSM::OnAttackHit() {
    if (mAttackSate) mAttackSate->Strike();
}

void FSM::OnAttackEndCallBack() {
    if (!mAttackSate) return;
    mAttackSate->timer = mAttackSate->interval;
    mAttackSate->PlayRestAction();
}

void FSM::OnControlEndCallBack() {
    if (Unit* u = owner.get()) u->PlayAction(ActionType::Idle);
}

void FSM::OnSpellStart() {
    if (!mSkillState) return;
    if (std::shared_ptr<ActiveSkill> s = mSkillState->skill) s->OnSpellStart();
}

void FSM::StopSkill() {
    if (mSkillState) mSkillState->Stop();
}

void FSM::CancelSkill() {
    StopSkill();
}

void FSM::RemoveSkillState() {
    EndState<SkillState>();
}

// ---------------------------------------------------------------------------------------------
// Frame

void FSM::Update() {
    if (!Bind()) return;
    Unit* u = owner.get();
    // Walking without a matching attack is what lets a unit look for a fight.
    int walkBalance = 0;
    for (std::size_t i = stateList.size(); i-- > 0;) {
        UnitState* s = stateList[i];
        if (s->ended) {
            stateList.erase(stateList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // The machine's own walk and attack states (the only ones it ever lists).
            if (s == mWalkState.get() || s == mSDWalkState.get()) ++walkBalance;
            if (s == mAttackSate.get()) --walkBalance;
            if (u->IsDead())
                s->Exit();
            else
                s->Update();
        }
        // A step that cleared the states below this one ends this frame's work.
        if (i > 0 && i - 1 >= stateList.size()) return;
        u = owner.get();
        if (!u) return;
    }
    if (u->IsDead()) return;

    for (std::size_t i = ssks.size(); i-- > 0;) {
        if (i >= ssks.size()) continue;
        std::shared_ptr<Skill> s = ssks[i];
        if (s) s->UpdateRunning();
    }

    if (walkBalance > 0 || stateList.empty()) ScanForTarget();

    // Only passives look at the enemies in reach.
    if (u->psvSkills.empty()) return;
    PruneGone();
    if (ems.empty()) return;
    // Copies: a passive may change what the unit holds while it looks.
    const auto passives = u->psvSkills;
    const std::vector<eng::Handle<Unit>> enemies = ems.ToVector();
    for (const auto& p : passives)
        if (p) p->OnEnemiesInRange(enemies);
}
