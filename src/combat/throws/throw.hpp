#pragma once
// Everything a unit throws or shoots: knives, swords, balls, wheels, fire balls, bullets. Once
// launched it moves by itself, strikes units of other sides that touch its trigger, and removes
// itself. The kinds change how it flies and what a hit does.
#include <memory>
#include <vector>

#include "combat/throws/damage_type.hpp"
#include "core/base_entity.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"

namespace eng {
class Collider;
}
class Jump;
class Unit;
class Weapon;

class Throw : public BaseEntity {
  public:
    Throw();
    ~Throw() override;

    // Set by a launching weapon to its own level.
    int lv = 1;
    eng::Handle<Unit> owner;
    // Impact effect.
    eng::TemplateRef effectPrefab;
    DamageType damageType = DamageType::WuLi;
    // The arc aims at the target's body instead of the ground below it.
    bool findTarget = false;
    eng::Vec3 targetPoint{};
    std::unique_ptr<::Jump> jump;
    // Straight flight: what is left to fly, and the signed speed along x.
    float remainingDistance = 0;
    float flightSpeed = 0;
    // A fixed amount per hit, for the kinds that use one; set by the launcher.
    int damage = 0;
    bool isFlying = false;
    // Knocked back: it strikes nothing more.
    bool isBack = false;

    // The arc: from the weapon (or above the owner) to a point fixed at launch, in 1 s.
    virtual void Launch(Unit* launcher, Weapon* weapon, Unit* target, bool orientAlongPath);
    // Flies along x the way the owner faces, from where the launcher put it.
    virtual void LaunchStraight(Unit* launcher, float distance, float speed);
    // After a hit or a landing; the ball kinds leave an area behind.
    virtual void OnImpact() {}
    virtual void HitUnit(Unit& unit);
    // Gone at once (a trait dispelled it).
    virtual void Dispel();
    // Knocked away spinning by a trait; removed 4 s later.
    virtual void Back();

    void SetOwner(Unit* launcher);
    // The arc's progress; the end of the arc without a hit is a miss.
    void OnLanded(int status);
    eng::Routine RemoveAfter(float seconds);
    void SetSpinAngle(float angle);

    // The straight flight; an object never launched straight is left alone.
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void Read(eng::FieldReader& f) override;

  protected:
    // The struck unit, when the collider's object is a fair target of the owner.
    Unit* EnemyOf(eng::Collider* other) const;
    // The impact effect where the object is, for `seconds`, and nothing when it has none.
    void ShowImpact(float seconds);
    // Drops the first listing of the collider's unit (an object that lists the units
    // touching it before its launch).
    static void ForgetToucher(std::vector<eng::Handle<Unit>>& touching, eng::Collider* other);
    // A copy of the skill-entity template of a library slot at the point, bound to the owner
    // with no skill when `bind` is set; none without an owner.
    eng::Object* SpawnSkillEntity(int slot, eng::Vec3 at, bool bind);
    // Binds a spawned skill entity to the owner, with no skill.
    void BindToOwner(eng::Object& entity);
};
