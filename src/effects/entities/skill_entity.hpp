#pragma once
// A short-lived world object that carries a skill's effect: a beam, a damaging field, a vortex,
// a returning shield, a wheel that carries its caster. It acts for its owner, remembers the
// skill that made it, and lists the units touching its range trigger (a TriggerEntity child)
// in order of entry. Each kind decides what to do with them and when the entity ends.
#include <memory>
#include <vector>

#include "core/attack_distance.hpp"
#include "core/base_entity.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

class Skill;
class Unit;

class SkillEntity : public BaseEntity {
  public:
    // Positions of the skill-entity templates in the template library, as the spawners expect.
    static constexpr int kFlameHood = 0;
    static constexpr int kSwallow = 1;
    static constexpr int kWindRight = 2;
    static constexpr int kWindLeft = 3;
    static constexpr int kLaser = 4;
    static constexpr int kDash = 5;
    static constexpr int kTractionBall = 6;
    static constexpr int kPoisonousCircle = 7;
    static constexpr int kCaltrop = 8;
    static constexpr int kLightingStorm = 9;
    static constexpr int kBomb = 10;
    static constexpr int kFountain = 11;
    static constexpr int kTurretLaser = 12;
    static constexpr int kHotWheel = 13;
    static constexpr int kShield = 14;
    static constexpr int kTornado = 15;
    static constexpr int kThunderPower = 16;
    static constexpr int kThunderous = 17;
    // The turret's every fourth shot.
    static constexpr int kTurretLaserStrong = 18;
    static constexpr int kHorn = 19;

    // The unit the entity acts for; none until bound.
    eng::Handle<Unit> owner;
    // The skill that spawned it; may be none.
    std::weak_ptr<Skill> skill;
    // A fall zone destroys the entity as soon as it touches it.
    bool areaDestroy = false;
    // Units touching the range trigger, in order of entry; a unit with two colliders inside
    // stands here twice.
    std::vector<eng::Handle<Unit>> targets;

    // Takes the owner and its side, and the skill (may be none). Spawners call it once.
    virtual void Bind(Unit& ownerUnit, std::shared_ptr<Skill> fromSkill);

    // A unit entering is listed; anything else is ignored.
    void OnEntityEnter(BaseEntity* other) override;
    // A unit leaving loses its first entry.
    void OnEntityExit(BaseEntity* other) override;

    // The targets still in the world (units destroyed meanwhile are dropped first). Kinds that
    // hit them all walk the list from the last entry to the first.
    std::vector<eng::Handle<Unit>>& GetTargets();

    // The four target tests of every kind. Without an owner no unit passes the first three.
    bool IsValidEnemy(Unit& unit);
    bool IsEnemy(Unit& unit);
    // On another side than the owner and not invincible.
    bool IsOtherSide(Unit& unit);
    bool IsBattleUnit(const Unit& unit) const;

    // A hit from the owner (none once the owner is gone), credited to no skill and no source.
    void DealDamage(Unit& unit, int amount, int hitFlags, AttackDistance distance);

    // Frame time in game seconds, and in real seconds (game time over the battle's speed).
    static float GameDeltaTime();
    static float RealDeltaTime();

    // The template at a slot of the template library's skill-entity list.
    static const eng::TemplateRef& SlotTemplate(int slot);
    // A copy of a slot's template at the position (under the parent, when given).
    static eng::Object* SpawnFromSlot(eng::Scene& scene, int slot, eng::Vec3 position,
                                      eng::Object* parent = nullptr);

    void Read(eng::FieldReader& f) override;
};
