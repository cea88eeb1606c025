#pragma once
// The data layer of a fighting unit over the entity: its attribute record, skills and buffs,
// the named effects it carries, its shield, experience and damage factors, its hit-point bar
// and its still poses.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base_entity.hpp"
#include "core/effect_use_record.hpp"
#include "core/unit_attributes.hpp"

namespace eng {
class UiRect;
class UiText;
}  // namespace eng

class ActiveSkill;
class PassiveSkill;
class BuffHandler;
class Weapon;

// Where a unit stands in its attack.
enum class AttackPhase { Wait = 0, Attack = 1, Attack_Adjust = 2, Attack_Back = 3 };

class UnitBase : public BaseEntity {
  public:
    // Names of the tip panel child and of its label below it.
    static constexpr const char* kTipPanel = "TipPanel";
    static constexpr const char* kTipLabel = "TipText";

    std::unordered_map<std::string, std::string> keyTable;
    // The unit's configuration name; its attribute record is built from it.
    std::string unitName;
    std::string id;
    // The hit-point bar and its inner part, scaled by the hit-point ratio and coloured by side.
    eng::Handle<eng::Object> hpProgress;
    eng::Handle<eng::Object> hpPrigressInside;
    eng::Handle<eng::Object> sldHD;
    eng::Handle<eng::Object> sldHDHP;
    std::vector<std::shared_ptr<ActiveSkill>> actSkills;
    std::vector<std::shared_ptr<PassiveSkill>> psvSkills;
    // Named effects with use counts (see AcquireEffect).
    std::map<std::string, std::shared_ptr<EffectUseRecord>> effectDir;
    // The unit's numbers; none until the unit is bound to a record. The player's record is
    // shared with the hub screen, which keeps it between battles.
    std::shared_ptr<UnitAttributes> attributes;
    std::shared_ptr<BuffHandler> bufferHandle;
    eng::Vec3 startPos;
    AttackPhase currActType = AttackPhase::Wait;
    // The weapon that bound itself to the unit; skills show and hide it.
    eng::Handle<Weapon> currentWeapon;
    eng::Handle<eng::UiText> tipText;
    float mNQPct = 1;
    bool isRunning = false;
    // Experience gathered toward the next level, and what the next level needs.
    float exp = 0;
    float expNol = 100;
    // Damage taken and dealt factors, and the factors on inner and external hits taken.
    float mianShang = 1;
    float zengShang = 1;
    float ngPct = 1;
    float wgPct = 1;
    int mAtkTimes = 0;
    // Critical-rate bonus (a fraction), and a damage-reduction fraction; the others are kept
    // for the weapon arts.
    float bj = 0, bjsh = 0, xx = 0, shjm = 0, dao = 0, jian = 0, qiang = 0, qt = 0, st = 0,
          gong = 0;
    // Shield points.
    int hudun = 0;
    int hudunHP = 0;
    // Still poses by index (sprite names); pose 0 is the animated one.
    std::vector<std::string> actions;
    eng::TemplateRef jumpEffectPrefab;
    int poseIndex = 0;
    eng::TemplateRef walkEffectPrefab;

    // A unit without a record, or with no hit points left, counts as dead.
    bool IsDead() const;
    // The side, then the bar takes the side's colour.
    void SetPlayer(Player* side) override;
    void RefreshHpBarColor();
    // Scales the inner bar by the hit-point ratio.
    void RefreshHpBar();
    // Raises the shield to `amount`, at most the maximum shield; never lowers it.
    void RaiseShield(int amount);
    // Lets the shield take what it can of a hit-point change (negative for damage) and
    // returns what is left of it.
    int AbsorbWithShield(int change);
    // Critical rate in percent, with the unit's own bonus.
    int GetCritRate() const;
    int GetAttack() const;
    void AddAttackBonus(int amount);
    void AddOuterDefenceBonus(int amount);
    void AddInnerPowerBonus(int amount);
    // Shows a still pose (animator off) or, for 0, hands the picture back to the animator.
    void SetActionPose(int index);
    void PlayWalkEffect();
    void PlayJumpEffect();
    // The record of that name: a new one with these values, or the held one with one more
    // user (the values are then ignored).
    std::shared_ptr<EffectUseRecord> AcquireEffect(const std::string& effectName,
                                                   std::vector<float> values);
    // One user less; the record leaves the unit when nobody uses it. Returns the record (also
    // when it left, so that the caller gives back what it applied), or none.
    std::shared_ptr<EffectUseRecord> ReleaseEffect(const std::string& effectName);
    eng::UiRect* GetRectTransform();

    void Awake() override;
    void Read(eng::FieldReader& f) override;

  private:
    eng::Handle<eng::UiRect> rectTransform_;
};
