/*
 * Works out a unit's stats on demand from three sources: a base value, a bonus that changes during
 * play, and what the equipment adds. No derived stat is cached, so a changed base, bonus or
 * equipment value counts at the next read. Current hit points are the exception: they are stored,
 * and reading them through GetHp also cuts them down to the present maximum. The base setters fill
 * the base values, the Add methods move bonuses and hit points, and ResetForBattle clears most of
 * the bonuses while leaving the bases alone.
 */
#include "core/unit_attributes.hpp"

#include <algorithm>
#include <limits>

#include "battle/battle_controller.hpp"
#include "core/player_data.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"
#include "skills/perks/perk_system.hpp"

namespace {
// (1 + pct/100) × (base + bonus), truncated, then + flat; all in single precision, like the
// game's arithmetic always was (0.7 × 100 must stay 70).
int Scaled(int base, int bonus, int pct, int flat) {
    // The percentage multiplies base and bonus together but never the flat part: base 80, bonus
    // 20, 50 percent and flat 3 give 1.5 × 100 + 3 = 153.
    float sum = static_cast<float>(base + bonus);
    float factor = 1.0f + static_cast<float>(pct) / 100.0f;
    return eng::ToInt(factor * sum) + flat;
}

int ClampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int AtLeastZero(int v) {
    return std::max(0, v);
}
}  // namespace

int UnitAttributes::GetMaxHp() const {
    return Scaled(maxHpBase, maxHpBonus, equipment.maxHp, equipment.maxHpD);
}

int UnitAttributes::GetHp() {
    int max = GetMaxHp();
    // The maximum can drop below the stored value, for instance when an equipment bonus shrinks,
    // so the read writes the capped value back. That is why this getter is not const.
    if (hp > max) hp = max;
    return hp;
}

float UnitAttributes::GetHpRatio() {
    int max = GetMaxHp();
    if (max <= 0) return 0.0f;  // a unit with no hit points to have is empty, not undefined
    return static_cast<float>(GetHp()) / static_cast<float>(max);
}

int UnitAttributes::GetAttack() const {
    return AtLeastZero(Scaled(atkBase, atkBonus, equipment.atk, equipment.atkD));
}

int UnitAttributes::GetExternalDefence() const {
    return AtLeastZero(Scaled(defBase, defBonus, equipment.def, equipment.defD));
}

int UnitAttributes::GetInnerDefence() const {
    return AtLeastZero(Scaled(defFBase, defFBonus, equipment.defF, equipment.defFD));
}

int UnitAttributes::GetAttackSpeed() const {
    return AtLeastZero(Scaled(spdBase, spdBonus, equipment.spd, equipment.spdD));
}

int UnitAttributes::GetInnerPower() const {
    return AtLeastZero(Scaled(nlBase, nlBonus, equipment.nl, equipment.nlD));
}

int UnitAttributes::GetMoveSpeed() const {
    const auto& perks = PerkSystem::GetInstance();
    float f = PerkSystem::IsBattleUnitAttributesWithFlags(this, perks.growthMask, PerkSystem::kBit8)
                  ? 1.3f
                  : 1.0f;
    return AtLeastZero(eng::ToInt(f * static_cast<float>(moveSpdBase + moveSpdBonus)));
}

int UnitAttributes::GetCritRate() const {
    return AtLeastZero(crtBonus + crtBase + equipment.crt);
}

int UnitAttributes::GetCritDamage() const {
    return AtLeastZero(crtSBonus + crtSBase + equipment.crtS);
}

int UnitAttributes::GetDodgeRate() const {
    // Dodge is capped at 75 however much bonus and equipment add up.
    return std::clamp(evaBonus + evaBase + equipment.eva, 0, 75);
}

int UnitAttributes::GetMaxShield() const {
    return hdBase + equipment.hdd;
}

int UnitAttributes::GetExternalPenetration() const {
    return AtLeastZero(equipment.wc);
}

int UnitAttributes::GetInnerPenetration() const {
    return AtLeastZero(equipment.fc);
}

int UnitAttributes::GetHpRegen() const {
    // There is no floor at zero here, so a negative sum reaches the caller as it is.
    return regenBase + regenBonus;
}

void UnitAttributes::SetBaseStats(int maxHp, int atk, int def, int defF, int spd, int nl,
                                  int moveSpd) {
    maxHpBase = maxHp;
    atkBase = atk;
    defBase = def;
    defFBase = defF;
    spdBase = spd;
    nlBase = nl;
    moveSpdBase = moveSpd;
    // Must follow the maxHpBase assignment, because GetMaxHp reads it; bonus and equipment count
    // too.
    hp = GetMaxHp();
}

void UnitAttributes::SetScaledBaseStats(int maxHp, int atk, int def, int defF, int spd, int nl,
                                        int moveSpd) {
    int g = PlayerData::GetInstance()->gameMode;
    float t = 0.0f;
    if (g > 2) {
        // Past the third mode, units grow with the time the battle has run.
        g = 2;
        const BattleController* battle = BattleController::instance;
        t = battle ? battle->bianQing / 600.0f : 0.0f;
    }
    // Mode 1 gives m = 0.5, so hit points scale by 1.2 and attack by 1.5. Mode 3 with bianQing at
    // 300 gives t = 0.5 and m = 1, so 2.2 and 2.5.
    const float m = 0.5f * static_cast<float>(g);
    maxHpBase = eng::ToInt((t + m + 0.7f) * static_cast<float>(maxHp));
    hp = GetMaxHp();
    const float k = t + m + 1.0f;
    atkBase = eng::ToInt(k * static_cast<float>(atk));
    defBase = eng::ToInt(k * static_cast<float>(def));
    defFBase = eng::ToInt(k * static_cast<float>(defF));
    nlBase = eng::ToInt(k * static_cast<float>(nl));
    // Attack speed leaves t out, so it stops growing at twice the given value.
    spdBase = eng::ToInt((m + 1.0f) * static_cast<float>(spd));
    // The category has to be set before this call, since only Normal units get the random spread.
    if (category == UnitCategory::Normal)
        moveSpd = eng::ToInt(eng::Random::Range(0.7f, 1.2f) * static_cast<float>(moveSpd));
    moveSpdBase = moveSpd;
}

int UnitAttributes::AddHp(int amount) {
    long long next = static_cast<long long>(GetHp()) + amount;
    // The sum is made in 64 bits so a huge amount cannot wrap. With 90 of 100 hit points, +20 ends
    // at 100 and -200 at 0.
    hp = ClampToInt(std::min<long long>(GetMaxHp(), std::max<long long>(0, next)));
    return GetHp();
}

int UnitAttributes::AddMaxHp(int amount) {
    maxHpBonus += amount;
    // Current hit points move by the raw amount, while the maximum moves by the amount after the
    // equipment percentage.
    hp += amount;
    return GetMaxHp();
}

int UnitAttributes::HealByFraction(float fraction) {
    int max = GetMaxHp();
    long long next =
        static_cast<long long>(GetHp()) + eng::ToInt(static_cast<float>(max) * fraction);
    hp = ClampToInt(std::min<long long>(max, std::max<long long>(0, next)));
    return GetHp();
}

int UnitAttributes::AddAttackBonus(int amount) {
    atkBonus += amount;
    // Stops a reduction from piling up below zero. With base 50 and no equipment, -80 leaves the
    // bonus at -50, so a later +30 gives 30 attack at once. The other Add...Bonus methods below
    // work alike, and return the bonus, not the stat.
    if (GetAttack() <= 0) atkBonus = -atkBase;
    return atkBonus;
}

int UnitAttributes::AddExternalDefenceBonus(int amount) {
    defBonus += amount;
    if (GetExternalDefence() <= 0) defBonus = -defBase;
    return defBonus;
}

int UnitAttributes::AddInnerDefenceBonus(int amount) {
    defFBonus += amount;
    if (GetInnerDefence() <= 0) defFBonus = -defFBase;
    return defFBonus;
}

int UnitAttributes::AddAttackSpeedBonus(int amount) {
    spdBonus += amount;
    if (GetAttackSpeed() <= 0) spdBonus = -spdBase;
    return spdBonus;
}

int UnitAttributes::AddInnerPowerBonus(int amount) {
    nlBonus += amount;
    if (GetInnerPower() <= 0) nlBonus = -nlBase;
    return nlBonus;
}

void UnitAttributes::SetWeapon(UnitWeaponKind kind, int level) {
    weaponKind = kind;
    weaponLevel = level;
}

void UnitAttributes::AddSkills(const std::vector<std::shared_ptr<Skill>>& added) {
    // Appends shared pointers without checking for duplicates; the argument must not be the
    // record's own list.
    skills.insert(skills.end(), added.begin(), added.end());
}

void UnitAttributes::ResetForBattle(bool full) {
    // maxHpBonus and moveSpdBonus are not cleared, so they carry over.
    atkBonus = 0;
    defBonus = 0;
    spdBonus = 0;
    regenBonus = 0;
    nlBonus = 0;
    evaBonus = 0;
    crtBonus = 0;
    crtSBonus = 0;
    if (full) {
        HealByFraction(1.0f);
    } else if (GetHpRatio() < 0.1f) {
        // Adds a tenth of the maximum instead of lifting to a tenth: 10 of 200 becomes 30.
        HealByFraction(0.1f);
    }
}
