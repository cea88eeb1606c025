/*
 * Drives an autonomous weapon from binding to hit. Range contacts fill unitsInRange, and a new
 * contact or an expired interval calls TryStartAttack, which takes the oldest listed unit as
 * target. The attack clip's events do the rest: the strike event deals damage or launches a throw,
 * and the end event puts the weapon back to Idle, with a timeout standing in when that event stays
 * out. The fields visible, returning, ready and currentAction together gate the next attack.
 * Attacks and movement need mUnit, so BindUnit has to come first.
 */
#include "combat/weapons/weapon.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/battle_controller.hpp"
#include "combat/throws/throw.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/player.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "skills/active_skill.hpp"
#include "skills/perks/perk_system.hpp"

JIANGHU_COMPONENT(Weapon);

namespace {
// The perk bit of the combat mask that raises the energy a strike gives.
constexpr int kEnergyPerkBit = 2;

// Depth is left out, so a weapon drawn on another z than its mount still counts as home.
float DistanceXY(eng::Vec3 a, eng::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Binding

void Weapon::BindUnit(Unit* unit) {
    // Binding null just clears the owner: the skills stay, and movement and attacks stop at their
    // owner checks until the next bind.
    mUnit = unit;
    if (!unit) return;
    // The weapon fights for its owner's side (whose units it may not strike).
    player = unit->GetPlayer();
    if (isWeapon) unit->currentWeapon = this;
    // Skills are built once, against the unit of the first bind; a later bind changes the owner
    // but keeps the skill objects and the energy they hold.
    if (!skillsBuilt) {
        skillsBuilt = true;
        // A kind that builds no skill is a content fault: it is logged and skipped, so that
        // the weapon still fights.
        weaponSkills.clear();
        for (SkillKind kind : skTypes) {
            try {
                weaponSkills.push_back(Skill::CreateForWeapon(kind, *unit, *this));
            } catch (const std::exception& e) {
                eng::Log::Error("weapon", name(), ": ", e.what());
            }
        }
        if (actSkType != SkillKind::None) {
            try {
                // A kind that builds something other than an active skill leaves actSk null, which
                // AddSkillEnergy takes as having none.
                actSk = std::dynamic_pointer_cast<ActiveSkill>(
                    Skill::CreateForWeapon(actSkType, *unit, *this));
            } catch (const std::exception& e) {
                eng::Log::Error("weapon", name(), ": ", e.what());
            }
        }
    }
    RefreshAttackSpeed();
}

int Weapon::OwnerAttackSpeed() const {
    Unit* u = mUnit.get();
    if (!u || !u->attributes) return 0;
    return u->attributes->GetAttackSpeed();
}

void Weapon::RefreshAttackSpeed() {
    const int s = OwnerAttackSpeed();
    // Each point of attack speed takes 0.01 s off the interval and adds 0.01 to the clip's speed.
    // With atkInterval 2 and attack speed 50 the weapon is ready every 1.5 s and plays at 1.4;
    // from speed 180 on the floor of 0.2 s holds.
    curInterval = std::max(0.2f, atkInterval - 0.01f * static_cast<float>(s));
    if (eng::Animator* a = animator.get()) a->SetSpeed(0.01f * static_cast<float>(s) + 0.9f);
}

// ---------------------------------------------------------------------------------------------
// The range

void Weapon::OnRangeEnter(eng::Collider* collider) {
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    Unit* self = mUnit.get();
    // Validity is tested on entry and again in TryStartAttack, because a listed unit can stop
    // being a fair target while it stands in range.
    if (!u || !self || !GameUtil::IsValidEnemyTarget(*self, u)) return;
    unitsInRange.Add(u);
    TryStartAttack();
}

void Weapon::OnRangeExit(eng::Collider* collider) {
    if (!collider) return;
    // No validity test here: a unit that has become an unfair target since it entered must still
    // lose its entry.
    if (Unit* u = collider->object().GetComponent<Unit>()) unitsInRange.RemoveFirst(u);
}

// ---------------------------------------------------------------------------------------------
// The attack cycle

void Weapon::Update() {
    StepTimer();
    if (!isWeapon) {
        FollowSecondMount();
        return;
    }
    StepHeldMovement();
}

void Weapon::StepTimer() {
    timer += eng::Time::deltaTime;
    // The timer runs on through an attack and is not restarted by one. With an interval of 2 s, an
    // attack begun at 1.5 s leaves the weapon ready again 0.5 s later, though currentAction holds
    // the next attack back until this one ends.
    if (timer > curInterval) {
        timer = 0;
        ready = true;
        if (!unitsInRange.empty()) TryStartAttack();
    }
}

void Weapon::StepHeldMovement() {
    eng::Object* h = holder.get();
    Unit* owner = mUnit.get();
    if (!h || !owner) return;
    // The approach factor is 5 at attack speed 0 and 10 at 100. Multiplied by the frame time it
    // gives the share of the remaining gap covered this frame, so at 10 and a frame of 0.02 s the
    // blade covers a fifth of it and slows as it nears.
    const float k = static_cast<float>(OwnerAttackSpeed()) / 20.0f + 5.0f;
    const float dt = eng::Time::deltaTime;
    const eng::Vec3 at = h->transform().position();
    Unit* t = target.get();
    eng::Object* mount = owner->mountPos.get();
    // The blade chases only during an attack with a living target. In any other case it drifts to
    // the mount, also when the target is destroyed in mid-attack.
    if (!returning && currentAction == action && t) {
        // A unit's position is its feet: the blade flies at the height it is carried.
        eng::Vec3 aim = t->transform().position();
        if (mount) aim.y += mount->transform().position().y - owner->transform().position().y;
        // The blade stops short of the target on its own side, closer the slower it is.
        const float standoff = k * kAimStandoff;
        aim.x += at.x > aim.x ? standoff : -standoff;
        h->transform().SetPosition(at + (aim - at) * (k * dt));
        return;
    }
    if (!mount) return;
    const eng::Vec3 home = mount->transform().position();
    MoveHolderToward(home, k * dt);
    // Measured after this frame's move, so the weapon can be released for a new attack in the very
    // frame it comes within reach of home.
    if (DistanceXY(home, h->transform().position()) < kHomeDistance) returning = false;
}

void Weapon::MoveHolderToward(eng::Vec3 point, float share) {
    eng::Object* h = holder.get();
    if (!h) return;
    const eng::Vec3 at = h->transform().position();
    const eng::Vec3 gap = point - at;
    // At rest it stays put: a range that keeps its place costs the physics nothing.
    if (std::fabs(gap.x) < kSettled && std::fabs(gap.y) < kSettled && std::fabs(gap.z) < kSettled)
        return;
    h->transform().SetPosition(at + gap * share);
}

void Weapon::FollowSecondMount() {
    eng::Object* h = holder.get();
    Unit* owner = mUnit.get();
    if (!h || !owner || !owner->mountPos2) return;
    // The companion closes on its mount at a fixed factor of 4, whatever the owner's attack speed,
    // and does so during its attacks as well.
    MoveHolderToward(owner->mountPos2->transform().position(), eng::Time::deltaTime * 4);
}

void Weapon::TryStartAttack() {
    // The cheap gates come first. The test on currentAction keeps a contact that arrives in
    // mid-attack from restarting the clip and its timeout.
    if (!visible || returning || !ready || currentAction == action) return;
    Unit* owner = mUnit.get();
    Unit* first = unitsInRange.First();
    // Only the head of the list is asked: while it may not be attacked, nobody is.
    if (!owner || !first || !GameUtil::IsValidEnemyTarget(*owner, first)) return;
    target = first;
    ready = false;
    // Facing is settled before EnterAttackAction, which copies faceX to the owner, and before the
    // strike, where CanStrike reads it.
    if (eng::Object* b = body.get())
        SetFaceLeft(b->transform().position().x > first->transform().position().x);
    EnterAttackAction();
    // These two are the weapon's only routines: ending both ends every routine it runs (by
    // their handles, which is quick however many routines the battle runs).
    StopRoutine(timeoutRoutine_);
    StopRoutine(deactivateRoutine_);
    deactivateRoutine_ = {};
    // The old timeout had to be stopped first. If one attack ended at 1.5 s and the next began at
    // 1.6 s, the first timeout would fire at 2 s, find the attack action running and cut the new
    // attack off after 0.4 s.
    timeoutRoutine_ = StartRoutine(AttackTimeout(this));
    if (eng::AudioSource* a = audioSource.get()) {
        const eng::Animator* anim = animator.get();
        // The pitch follows the clip's speed: an animator at 1.4 gives 0.98.
        a->SetPitch((anim ? anim->speed() : 1.0f) * 0.7f);
        a->Play();
    }
}

void Weapon::EnterAttackAction() {
    PlayAction(action);
    Unit* owner = mUnit.get();
    // Only an idle owner is drawn into the gesture, so an action it is already playing is not
    // broken off.
    if (owner && owner->currentAction == ActionType::Idle) {
        owner->PlayAction(ActionType::Control, true);
        owner->SetFaceLeft(faceX < 0);
    }
}

void Weapon::OnAttackCallback() {
    // Energy is earned per strike event, before it is known whether anything is hit, and throwing
    // weapons earn it too.
    AddSkillEnergy(1);
    if (throwPrefab) {
        LaunchThrow();
        return;
    }
    Unit* owner = mUnit.get();
    if (!owner) return;
    const int amount = eng::ToInt(static_cast<float>(owner->GetAttack()) + damage);
    Skill* skill = weaponSkills.empty() ? nullptr : weaponSkills.front().get();
    // Every listed unit in front is struck, once per entry, whoever the attack aimed at.
    for (const eng::Handle<Unit>& h : unitsInRange.FromLast()) {
        Unit* u = h.get();
        // Both ends are checked again for each entry, since an earlier hit in this loop may have
        // destroyed the struck unit or the owner.
        if (!u || !mUnit || !CanStrike(*this, *u)) continue;
        SpawnHitEffect(u->transform().position());
        u->DealDamage(mUnit.get(), amount, DamageFlags::WaiGong, AttackDistance::Short, skill,
                      this);
    }
}

void Weapon::OnAttackEndCallBack() {
    if (isWeapon) {
        eng::Object* h = holder.get();
        Unit* owner = mUnit.get();
        eng::Object* mount = owner ? owner->mountPos.get() : nullptr;
        // At a distance of 8 the weapon flies home and may not attack until it is within 2. At 5
        // it also drifts back, but may break off for a new attack on the way.
        if (h && mount &&
            DistanceXY(mount->transform().position(), h->transform().position()) > kReturnDistance)
            returning = true;
    }
    // Attack speed is read again at each attack's end, so a change to the owner's attributes
    // reaches the interval and clip by the next attack.
    RefreshAttackSpeed();
    ResetToIdle();
}

void Weapon::ResetToIdle() {
    target = nullptr;
    if (eng::Animator* a = animator.get()) a->SetBool(kIdleParameter, true);
    // TryStartAttack refuses while currentAction equals the attack action, so without this reset
    // the weapon would never attack again.
    currentAction = ActionType::Idle;
}

void Weapon::LaunchThrow() {
    if (!throwPrefab) return;
    // The list is read anew, as the unit the attack aimed at may have left since; the throw goes
    // to whoever is oldest now, or is dropped when nobody is left.
    Unit* first = unitsInRange.First();
    if (!first) return;
    eng::Object* o = scene().Instantiate(throwPrefab.name);
    Throw* t = o->GetComponent<Throw>();
    if (!t) {
        // The instance is already in the scene, so it is removed before the error is raised.
        scene().Destroy(o);
        throw std::invalid_argument("weapon '" + name() + "': its throw '" + throwPrefab.name +
                                    "' carries no Throw");
    }
    throwEntity = t;
    // The level is set before Launch so that the throw already has it when it starts.
    t->lv = lv;
    t->Launch(mUnit.get(), this, first, true);
}

void Weapon::AddSkillEnergy(float amount) {
    // A weapon without an active skill passes nothing to the reserve either. Otherwise one strike
    // (amount 1) gives 10 energy here and 5 to the owner's second weapon, or 15 and 8 with the
    // perk.
    if (!actSk) return;
    const bool bonus = PerkSystem::IsBattleUnitWithFlags(
        mUnit.get(), PerkSystem::GetInstance().combatMask, kEnergyPerkBit);
    actSk->AddEnergy(amount * (bonus ? 15.0f : 10.0f));
    Unit* owner = mUnit.get();
    Weapon* reserve = owner ? owner->weapon2.get() : nullptr;
    if (reserve && reserve != this && reserve->actSk)
        reserve->actSk->AddEnergy(amount * (bonus ? 8.0f : 5.0f));
}

bool Weapon::CanStrike(Weapon& weapon, BaseEntity& entity) {
    if (entity.GetPlayer() == weapon.GetPlayer()) return false;
    if (entity.invincibleTime > 0 || weapon.isIgnore) return false;
    if (!entity.object().activeInHierarchy()) return false;
    eng::Object* h = weapon.holder.get();
    const float hx = h ? h->transform().position().x : weapon.transform().position().x;
    // The product is negative when the entity lies on the faced side: holder at x 3, entity at 5
    // and faceX 1 give -2, a hit. An entity at exactly the holder's x gives 0 and is not struck.
    return (hx - entity.transform().position().x) * static_cast<float>(weapon.faceX) < 0;
}

void Weapon::SpawnHitEffect(eng::Vec3 at) {
    BattleController* bc = BattleController::instance;
    // The battle controller removes the effect, so that it goes even when the weapon does.
    if (!effectPrefab || !bc) return;
    eng::Object* fx = scene().Instantiate(effectPrefab.name);
    fx->transform().SetPosition(at);
    bc->StartRoutine(DestroyEffectLater(fx));
}

// ---------------------------------------------------------------------------------------------
// Showing and hiding

void Weapon::SetVisible(bool show) {
    visible = show;
    // Both hiding and showing break off a running attack. The object stays active, so the interval
    // timer runs on while the weapon is transparent.
    ResetToIdle();
    target = nullptr;
    if (eng::SpriteRenderer* s = sprite.get())
        s->SetColor(GameUtil::ColorFromBytes(255, 255, 255, show ? 1.0f : 0.0f));
}

void Weapon::ShowOrHide(bool show) {
    if (show) {
        // A deactivation still pending from an earlier hide would otherwise switch off the weapon
        // just shown again.
        if (deactivateRoutine_) StopRoutine(deactivateRoutine_);
        deactivateRoutine_ = {};
        object().SetActive(true);
        SetVisible(true);
        return;
    }
    if (!object().activeInHierarchy()) return;
    SetVisible(false);
    deactivateRoutine_ = StartRoutine(DeactivateLater(this));
}

eng::Routine Weapon::DeactivateLater(eng::Handle<Weapon> self) {
    co_await eng::WaitSeconds(kDeactivateDelay);
    // The weapon may be destroyed during the wait, so the routine holds a handle and resolves it
    // afterwards.
    if (Weapon* w = self.get()) {
        w->deactivateRoutine_ = {};
        w->object().SetActive(false);
    }
}

eng::Routine Weapon::AttackTimeout(eng::Handle<Weapon> self) {
    co_await eng::WaitSeconds(kAttackTimeout);
    if (Weapon* w = self.get())
        if (w->currentAction == w->action) w->OnAttackEndCallBack();
}

eng::Routine Weapon::DestroyEffectLater(eng::Handle<eng::Object> effect) {
    co_await eng::WaitSeconds(kEffectLife);
    if (eng::Object* fx = effect.get()) fx->scene().Destroy(fx);
}

// ---------------------------------------------------------------------------------------------
// Facing and actions

void Weapon::SetFaceLeft(bool left) {
    eng::Object* b = body.get();
    if (!b) return;
    faceX = left ? -1 : 1;
    eng::Vec3 s = b->transform().localScale();
    // The sign is set on the absolute width, so repeated calls for the same side do not flip the
    // picture back.
    const float x = std::fabs(s.x);
    b->transform().SetLocalScale({left ? -x : x, s.y, s.z});
}

void Weapon::PlayAction(ActionType a, bool /*force*/) {
    if (a == currentAction) return;
    // Recorded even when the animator lacks the state. Such an attack sends no events, and
    // AttackTimeout is what ends it.
    currentAction = a;
    eng::Animator* anim = animator.get();
    if (!anim || !anim->HasState(ActionName(a))) return;
    // The rest flag holds until another action plays, so that the rest transition fires once.
    anim->SetBool(kIdleParameter, false);
    anim->Update(0);
    anim->Play(ActionName(a));
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Weapon::Awake() {
    BaseEntity::Awake();
    OnMessage(kStrikeEvent, [this] { OnAttackCallback(); });
    OnMessage(kEndEvent, [this] { OnAttackEndCallBack(); });
}

void Weapon::Start() {
    // The weapon expects to sit three levels deep: holder, root, middle object, weapon. With a
    // shorter chain the handles stay empty and the movement code does nothing.
    eng::Object* mid = object().parent();
    eng::Object* root = mid ? mid->parent() : nullptr;
    rootObj = root;
    holder = root ? root->parent() : nullptr;
    audioSource = root ? root->GetComponent<eng::AudioSource>() : nullptr;
}

namespace {
// Accepts an action as its number or as its exact name; an absent field keeps the fallback.
ActionType ReadAction(eng::FieldReader& f, const char* field, ActionType fallback) {
    if (!f.Has(field)) return fallback;
    const eng::Data& d = f.Raw(field);
    if (d.IsNumber()) {
        const int v = d.AsInt();
        if (v < 0 || v > static_cast<int>(ActionType::Control))
            f.Fail(field, "is no action number (0 to 21)");
        return static_cast<ActionType>(v);
    }
    if (d.IsString())
        for (int v = 0; v <= static_cast<int>(ActionType::Control); ++v)
            if (ActionName(static_cast<ActionType>(v)) == d.AsString())
                return static_cast<ActionType>(v);
    f.Fail(field, "names no action");
}
}  // namespace

void Weapon::Read(eng::FieldReader& f) {
    BaseEntity::Read(f);
    f.Field("damage", damage);
    f.Field("defend", defend);
    action = ReadAction(f, "action", action);
    std::vector<int> kinds;
    f.Field("skTypes", kinds);
    // Kinds are read as plain integers and range-checked before the cast, so no invalid SkillKind
    // reaches BindUnit.
    for (int k : kinds) {
        if (k < 0 || k >= Skill::kKindCount) f.Fail("skTypes", "names a skill kind out of range");
        skTypes.push_back(static_cast<SkillKind>(k));
    }
    int act = static_cast<int>(actSkType);
    f.Field("actSkType", act);
    if (act < 0 || act >= Skill::kKindCount) f.Fail("actSkType", "is a skill kind out of range");
    actSkType = static_cast<SkillKind>(act);
    f.Field("attackRange", attackRange);
    f.Field("shootRate", shootRate);
    f.Field("speed", speed);
    f.Field("throwPrefab", throwPrefab);
    f.Field("effectPrefab", effectPrefab);
    int kind = static_cast<int>(bwType);
    f.Field("bwType", kind);
    if (kind < 0 || kind > static_cast<int>(EquipmentKind::jing))
        f.Fail("bwType", "is no equipment kind (0 to 9)");
    bwType = static_cast<EquipmentKind>(kind);
    f.Field("atkSpeed", atkSpeed);
    f.Field("isWeapon", isWeapon);
    f.Field("lv", lv);
    f.Field("atkInterval", atkInterval);
    // The finiteness test is needed besides the sign test, because NaN is not less than 0. Zero is
    // allowed, as RefreshAttackSpeed raises it to 0.2 s.
    if (!std::isfinite(atkInterval) || atkInterval < 0)
        f.Fail("atkInterval", "must be a finite number of seconds, 0 or more");
    f.Field("posIndex", posIndex);
}
