#pragma once
// A fighting unit: every hit and hit-point change of the battle goes through it.
#include <memory>

#include "core/attack_distance.hpp"
#include "core/unit_base.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "skills/skill.hpp"

namespace eng {
class BoxCollider;
class SpriteRenderer;
class UiText;
}  // namespace eng
class HumanAI;
class ScalingBuff;
class Throw;
class Weapon;

class Unit : public UnitBase {
  public:
    // The friction and bounce of the unit's physics collider; floating swaps them for a
    // slippery pair and gives them back when the last float ends.
    struct SurfaceMaterial {
        float friction = 0.4f;
        float bounciness = 0.0f;
    };

    // Child names looked up when the unit is bound to its record.
    static constexpr const char* kAlertChild = "Alert";
    static constexpr const char* kAttackChild = "AtkRange";
    static constexpr const char* kShadowChild = "Shadow";
    // The material value of the unit's picture that the hit flash drives.
    static constexpr const char* kFlashProperty = "flash";

    // --- Template and fighting state, in the order the unit keeps them ---
    eng::Handle<eng::UiText> textTip;
    // The last attacker that hit the unit.
    eng::Handle<Unit> targetTmp;
    // The unit's projectile and attack effect.
    eng::TemplateRef throwPrefab;
    eng::TemplateRef atkEffectPrefab;
    // Weapon mount points: the held weapon rests at the first, a companion beside the second.
    eng::Handle<eng::Object> mountPos;
    eng::Handle<eng::Object> mountPos2;
    eng::Handle<eng::Object> mountPos3;
    eng::Handle<eng::Object> mountPos4;
    // The reserve weapon the battle controller swaps in.
    eng::Handle<Weapon> weapon2;
    eng::Handle<eng::Object> shadow;
    // Extra share of inner hits taken while the unit stands in a gourd's zone.
    float hhlFSPct = 0;
    float walkAdd = 0;
    // Added to the animation speed that attack speed gives.
    float atkAdd = 0;
    // Flyers are never knocked back.
    bool isFly = false;
    eng::Handle<eng::Object> wpObj;
    eng::Handle<eng::Object> fqObj;
    eng::Handle<Weapon> weapon;
    // The unit's last strike was dodged (its miss shows instead of a number).
    bool isMissTg = false;
    std::shared_ptr<ScalingBuff> buff;  // nothing fills it
    eng::Handle<HumanAI> humanAI;
    // The physics collider's own material, restored when floating ends.
    SurfaceMaterial renMaterial;
    eng::Handle<eng::BoxCollider> alertCollider;
    eng::Handle<eng::BoxCollider> atkCollider;
    // The kind of the skill that strengthens the unit's next attack.
    SkillKind qhAtkSkillType = SkillKind::None;
    // While above 0 (unit ticks) the unit heals half of the damage it deals.
    float drainTime = 0;
    // The death-save perk has fired for this unit.
    bool deathSaveUsed = false;
    // The unit's object is gone; skills holding the unit test this.
    bool isDestroy = false;
    eng::Handle<eng::Object> atkTr;
    // The box's size before the first growth; zero until then.
    eng::Vec2 baseColliderSize{};
    float sizeFactor = 1;
    // How many floats are running; gravity comes back when the last one ends.
    int floatCount = 0;
    // The picture whose material the hit flash drives.
    eng::Handle<eng::SpriteRenderer> skin;
    // The invincibility marker, shown while invincibility lasts (and the mark is wanted).
    eng::Handle<eng::Object> wudiObj;
    bool showInvincibleMark = true;
    // Scaled time since the last unit tick.
    float tickTimer = 0;
    bool flashing = false;
    bool isUseYC = false;
    // Who gets the reward when the unit dies.
    eng::Handle<Unit> killer;

    // --- Hits and hit points ---
    // The one road of every hit: factors, critical roll, buffs, the passives of both sides,
    // dodge, defence and shield. Returns what was dealt (0 nothing, 2 for a probe).
    int DealDamage(Unit* attacker, int amount, int flags, AttackDistance distance, Skill* skill,
                   BaseEntity* source);
    // Every change of hit points: negative hurts, positive heals, 0 refreshes the bar. Shows
    // the floating number and runs the death.
    void ChangeHp(int change, Unit* attacker, Skill* skill, bool showText, int flags,
                  AttackDistance distance);
    // Whether any passive skill of the unit took the thrown object over.
    bool SumPassiveThrowReactions(Throw* t);
    // Called on the killer with the dead unit's record: experience or spirit stones, a level
    // at most, and a boss's reward card.
    void RewardKill(UnitAttributes& dead);
    void StartHitFlash();
    // The death notice, the kill perks, and the unit leaving its side.
    void NotifyDead(Unit* killerUnit) override;
    // Turns the unit; a shield it holds turns the other way, except during its bash.
    void SetFaceLeft(bool left) override;

    // --- Set-up ---
    // Binds the record and brings the unit into the battle; null only clears the record.
    void SetAttributes(std::shared_ptr<UnitAttributes> record);
    void BindSkills();
    // Puts the skill in the matching list and binds it; true when it was already there.
    bool AddSkill(const std::shared_ptr<Skill>& skill);

    // --- Small operations for skills and states ---
    void UpdateAnimSpeed();
    float GetExpRatio() const;
    void GrowBy(float step);
    void BeginFloat(const SurfaceMaterial& material);
    void EndFloat();
    void SetInvincible(bool show);
    void SetShadowVisible(bool visible);
    void ResetStatesAndBuffs();

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    void UnitTick();
    int TargetStep(Unit* attacker, int amount, int& flags, AttackDistance distance, Skill* skill);
    int DodgeRoll(Unit* attacker, int amount, int extra, int flags, AttackDistance distance);
    int DefenceStep(int amount, int flags, AttackDistance distance, Unit* attacker);
    void Die(Unit* attacker);
    static eng::Routine HitFlash(eng::Handle<Unit> unit);
};
