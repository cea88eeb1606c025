#pragma once
// A skill that works without being cast: unit traits, weapon skills and level-up perks. Its
// interval timer fires OnTick, and the unit offers it every hit, hit-point change and thrown
// object that reaches it; each hook may change the amount and hands it on. The base reacts to
// nothing, so a kind overrides only what it cares about.
#include <vector>

#include "core/attack_distance.hpp"
#include "engine/core/lifetime.hpp"
#include "skills/skill.hpp"

class Throw;

class PassiveSkill : public Skill {
  public:
    // The interval timer, in tick units.
    float elapsed = 0;
    // The skill's effect is running (the skill layout then shows it as running).
    bool effectActive = false;
    // Tick units between two OnTick calls.
    float interval = 1;

    // The interval has passed.
    virtual void OnTick() {}
    // The owner has just dealt the amount to the target.
    virtual int OnDamageDealt(Unit& /*target*/, int amount, int /*hitFlags*/,
                              AttackDistance /*distance*/, Skill* /*skill*/) {
        return amount;
    }
    // The owner's hit points are about to change by the amount (negative: damage).
    virtual int OnHpChange(int amount, bool /*showText*/, int /*hitFlags*/) { return amount; }
    // Enemy units stand inside the owner's range; the list is only lent for the call.
    virtual void OnEnemiesInRange(const std::vector<eng::Handle<Unit>>& /*units*/) {}
    // The owner has just lost the amount to the attacker.
    virtual int OnDamageTaken(Unit& /*attacker*/, int amount, int /*hitFlags*/,
                              AttackDistance /*distance*/, Skill* /*skill*/) {
        return amount;
    }
    // A thrown object reached the owner; above 0 means the skill took it over.
    virtual int OnThrowHit(Throw& /*thrown*/) { return 0; }
    // The owner is about to hit the target with the amount.
    virtual int OnAttack(Unit& /*target*/, int amount, int /*hitFlags*/,
                         AttackDistance /*distance*/, Skill* /*skill*/) {
        return amount;
    }
    // The owner is being hit with the amount, before its defence and shield.
    virtual int OnHit(Unit* /*attacker*/, int amount, int /*hitFlags*/, AttackDistance /*distance*/,
                      Skill* /*skill*/) {
        return amount;
    }

    // The interval timer: the frame time in ticks of the skill's power family; past the
    // interval (strictly) it restarts at 0 and fires OnTick.
    void Tick() override;

    // Tick units left until the next OnTick.
    float GetRemainingTime() const { return interval - elapsed; }
    // Scaled seconds per tick unit for this skill's power family (read every frame, so a
    // shortened tick takes hold at once).
    float GetTickLength() const;
};
