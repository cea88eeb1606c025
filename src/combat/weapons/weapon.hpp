#pragma once
// Something a unit carries that fights on its own: a held sword or shield, or a companion
// object hovering beside its owner. It does not wait for its owner's state machine: its own
// timer, paced by the owner's attack speed, starts its own attack clip, whose strike frame hits
// the units its range trigger lists in front of it (or launches a thrown object). A held weapon
// flies at its target while it attacks and back to its owner's mount point afterwards.
#include <memory>
#include <vector>

#include "combat/weapons/range_list.hpp"
#include "core/base_entity.hpp"
#include "core/equipment_item.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/routine.hpp"
#include "skills/skill.hpp"

namespace eng {
class AudioSource;
class Collider;
}  // namespace eng
class ActiveSkill;
class Throw;
class Unit;

class Weapon : public BaseEntity {
  public:
    // The animator's boolean that the weapon sets when it goes back to rest.
    static constexpr const char* kIdleParameter = "Idle";
    // The animation events of the weapon's attack clip.
    static constexpr const char* kStrikeEvent = "OnAttackCallback";
    static constexpr const char* kEndEvent = "OnAttackEndCallBack";
    // How long an attack may run before the weapon gives up waiting for its end event, and how
    // long the hit effect stays (both in game seconds).
    static constexpr float kAttackTimeout = 2;
    static constexpr float kEffectLife = 0.3f;
    // A hidden weapon's object goes inactive this long after hiding.
    static constexpr float kDeactivateDelay = 2;
    // An attack that ends farther than this from the mount sends the weapon home first; it may
    // attack again once it is back within the second distance.
    static constexpr float kReturnDistance = 7;
    static constexpr float kHomeDistance = 2;
    // Flying at its target, a held weapon aims this share of its approach factor short of it
    // (1 unit at attack speed 100): a fighter is about 2.4 units tall here.
    static constexpr float kAimStandoff = 0.1f;
    // Closer than this to its resting point (in each axis) the holder is at rest.
    static constexpr float kSettled = 0.002f;

    // Flat damage added to the owner's attack on each strike.
    float damage = 0;
    float defend = 0;  // nothing reads it
    eng::Handle<eng::Object> rootObj;
    // The owner, set when the weapon is bound.
    eng::Handle<Unit> mUnit;
    // The attack action the weapon plays.
    ActionType action = ActionType::Attack;
    // Kinds of the passive skills, and of the active skill, built at the first bind.
    std::vector<SkillKind> skTypes;
    SkillKind actSkType = SkillKind::None;
    float attackRange = 2;  // nothing reads it
    std::vector<std::shared_ptr<Skill>> weaponSkills;
    std::shared_ptr<ActiveSkill> actSk;
    float shootRate = 0.8f;  // nothing reads it
    float speed = 25;        // nothing reads it
    // When set, a strike launches one of these instead of striking the listed units.
    eng::TemplateRef throwPrefab;
    // Shown at each struck unit for a moment; optional.
    eng::TemplateRef effectPrefab;
    // The thrown object of the last launch.
    eng::Handle<Throw> throwEntity;
    // The equipment kind this weapon object stands for.
    EquipmentKind bwType = EquipmentKind::jian;
    float atkSpeed = 1;
    // A held weapon follows the first mount point and becomes its owner's current weapon; a
    // companion hovers at the second.
    bool isWeapon = false;
    // The weapon's level: the quality of the equipped item.
    int lv = 1;
    // Base seconds between attacks, and what the owner's attack speed makes of it.
    float atkInterval = 2;
    float curInterval = 2;
    // The unit of the attack under way.
    eng::Handle<Unit> target;
    eng::Handle<eng::AudioSource> audioSource;
    bool skillsBuilt = false;
    // The weapon may attack and is drawn opaque.
    bool visible = true;
    // The parent of the root object: what the weapon moves.
    eng::Handle<eng::Object> holder;
    float timer = 0;
    // The interval ran out since the last attack began.
    bool ready = true;
    int posIndex = 0;  // nothing reads it
    // A held weapon flying back to its mount point; it starts no attack meanwhile.
    bool returning = false;
    RangeList unitsInRange;

    // Binds the weapon to its owner; the first bind builds the weapon's skills.
    virtual void BindUnit(Unit* unit);
    // The attack-range trigger reports a collider coming or going.
    virtual void OnRangeEnter(eng::Collider* collider);
    virtual void OnRangeExit(eng::Collider* collider);
    virtual void LaunchThrow();
    virtual void EnterAttackAction();

    // The animation events of the attack clip.
    void OnAttackCallback();
    void OnAttackEndCallBack();
    void TryStartAttack();
    // Skills hide the weapon while they are cast: no attacks, and a transparent picture.
    void SetVisible(bool show);
    // A swap of weapons: hiding also deactivates the object a little later.
    void ShowOrHide(bool show);
    void FollowSecondMount();
    void RefreshAttackSpeed();
    void ResetToIdle();
    void AddSkillEnergy(float amount);
    // The entity is an enemy in front of the weapon that may be struck now.
    static bool CanStrike(Weapon& weapon, BaseEntity& entity);
    void SpawnHitEffect(eng::Vec3 at);

    void SetFaceLeft(bool left) override;
    void PlayAction(ActionType action, bool force = false) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  protected:
    // The timer step shared by the kinds that keep the base timer.
    void StepTimer();
    // Moves the holder by a share of its gap to the point; a holder at rest stays put.
    void MoveHolderToward(eng::Vec3 point, float share);
    // The owner's attack speed; 0 without an owner or record.
    int OwnerAttackSpeed() const;

  private:
    void StepHeldMovement();
    static eng::Routine DeactivateLater(eng::Handle<Weapon> self);
    static eng::Routine AttackTimeout(eng::Handle<Weapon> self);
    static eng::Routine DestroyEffectLater(eng::Handle<eng::Object> effect);

    eng::RoutineHandle deactivateRoutine_{};
    eng::RoutineHandle timeoutRoutine_{};
};
