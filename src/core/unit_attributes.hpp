#pragma once
// A fighting unit's numbers. Every derived attribute mixes a base (configuration and growth),
// a bonus (changes during play) and the per-cent and flat sums of the unit's equipment.
#include <memory>
#include <string>
#include <vector>

#include "core/equipment_item.hpp"

class Skill;

// Rank of a unit, and also the kind of its body.
enum class UnitCategory { Normal, Build, Boss, Guard, Human, Animal, Rock, Iron, Other, Tactical };
// Style of a unit's own strikes.
enum class DamageStyle { Normal, Bounce, Pierce, WaiGong, NeiGong, HunHe };
// What a unit's kill reward pays: the killer's experience or the player's spirit stones.
enum class RewardKind { Exp, LingShi };
// The weapon a unit is configured with.
enum class UnitWeaponKind { none, bj, bjsh, xx, shjm, dao, jian, qiang, qt, st, gong };

class UnitAttributes {
  public:
    std::string name;      // the configuration name, shown by the HUD and compared by perks
    std::string portrait;  // sprite name of a boss's head picture; empty for none
    int killReward = 10;
    int hp = 0;
    int maxHpBase = 100;
    int hdBase = 0;  // shield capacity
    int atkBase = 0;
    int defBase = 0;   // external defence
    int defFBase = 0;  // inner defence
    int spdBase = 0;   // attack speed
    int moveSpdBase = 100;
    int nlBase = 0;     // inner power
    int evaBase = 0;    // dodge, per cent
    int crtBase = 10;   // critical rate, per cent
    int crtSBase = 50;  // critical damage, per cent added on a critical hit
    int regenBase = 0;  // hit points regained per regeneration tick
    RewardKind killRewardKind = RewardKind::Exp;
    EquipmentItem equipment;  // the worn items' sums; stays empty for every unit but the player's
    int weight = 1;           // size level: softens knock-back, grows with the unit
    UnitCategory category = UnitCategory::Normal;
    int maxHpBonus = 0;
    int atkBonus = 0;
    int defBonus = 0;
    int defFBonus = 0;
    int spdBonus = 0;
    int moveSpdBonus = 0;
    int nlBonus = 0;
    int evaBonus = 0;
    int crtBonus = 0;
    int crtSBonus = 0;
    int regenBonus = 0;
    DamageStyle damageStyle = DamageStyle::WaiGong;
    std::vector<std::shared_ptr<Skill>> skills;  // configured skills, bound with the record
    UnitCategory bodyKind = UnitCategory::Human;
    UnitWeaponKind weaponKind = UnitWeaponKind::none;
    int weaponLevel = 0;
    // Stuns and throws by hits succeed only when a random draw exceeds it.
    int stability = 1;
    // Two further texts of a record beside its name: a sobriquet and a short description.
    std::string title;
    std::string description;

    int GetMaxHp() const;
    // The current hit points; lowers them to the maximum first when they are above it.
    int GetHp();
    float GetHpRatio();
    int GetAttack() const;
    int GetExternalDefence() const;
    int GetInnerDefence() const;
    int GetAttackSpeed() const;
    int GetInnerPower() const;
    // Base + bonus, ×1.3 for the battle unit with the movement perk; equipment does not count.
    int GetMoveSpeed() const;
    int GetCritRate() const;
    int GetCritDamage() const;
    int GetDodgeRate() const;  // never above 75
    int GetMaxShield() const;
    int GetExternalPenetration() const;
    int GetInnerPenetration() const;
    int GetHpRegen() const;
    bool IsBuilding() const { return category == UnitCategory::Build; }

    // Stores the seven bases as given and fills the hit points.
    void SetBaseStats(int maxHp, int atk, int def, int defF, int spd, int nl, int moveSpd);
    // Stores the bases scaled by the chosen game mode (and, past the third mode, by how long
    // the battle has run) and fills the hit points. Set `category` first: ordinary units also
    // get a random pace.
    void SetScaledBaseStats(int maxHp, int atk, int def, int defF, int spd, int nl, int moveSpd);
    // Damage passes a negative amount, healing a positive one; stays within 0 and the maximum.
    int AddHp(int amount);
    int AddMaxHp(int amount);
    int HealByFraction(float fraction);
    void AddAttackBase(int amount) { atkBase += amount; }
    void AddExternalDefenceBase(int amount) { defBase += amount; }
    void AddInnerDefenceBase(int amount) { defFBase += amount; }
    void AddInnerPowerBase(int amount) { nlBase += amount; }
    void AddShieldBase(int amount) { hdBase += amount; }
    // Bonus adds that never take the attribute below 0: a bonus that would is set to minus the
    // base instead. Adding 0 re-applies the clamp. Each returns the bonus.
    int AddAttackBonus(int amount);
    int AddExternalDefenceBonus(int amount);
    int AddInnerDefenceBonus(int amount);
    int AddAttackSpeedBonus(int amount);
    int AddInnerPowerBonus(int amount);
    // Skills add a pace change and later take the same amount back, so no clamp here.
    void AddMoveSpeedBonus(int amount) { moveSpdBonus += amount; }
    void AddCritRateBonus(int amount) { crtBonus += amount; }
    void AddCritDamageBonus(int amount) { crtSBonus += amount; }
    void AddDodgeBonus(int amount) { evaBonus += amount; }
    void AddHpRegenBonus(int amount) { regenBonus += amount; }
    void AddWeight(int amount) { weight += amount; }
    void SetWeapon(UnitWeaponKind kind, int level);
    void AddSkills(const std::vector<std::shared_ptr<Skill>>& added);
    // Clears the battle bonuses (the max-hp, inner-defence and pace bonuses stay) and, when
    // full, restores every hit point; otherwise lifts a unit below 10 % by a tenth.
    void ResetForBattle(bool full);
};
