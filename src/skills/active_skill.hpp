#pragma once
// A skill the unit casts when the player or its AI decides to: it charges with the energy of
// weapon strikes or waits out a cooldown counted in unit ticks, may be held to charge, runs its
// cast through the unit's state machine, and finds its targets among the enemy side's units.
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"
#include "skills/skill.hpp"

class ChargeButton;

// A unit found by a distance search, with how far it stood from the caster.
struct BtuDis {
    eng::Handle<Unit> u;
    float distance = 0;
};

class ActiveSkill : public Skill {
  public:
    // Filled by SearchTargetsWithDistance.
    std::vector<BtuDis> targetsWithDistance;
    // Filled by SearchTargetsInBox and SearchTargetsInRadius.
    std::vector<eng::Handle<Unit>> targets;
    // The unit passed when the cast began.
    eng::Handle<Unit> target;
    // How long the charge button may be held, in seconds; 0 casts with a plain button.
    float chargeTime = 0;
    float chargeElapsed = 0;
    // Added to the camera's size while the charge button is held.
    int chargeZoom = 0;
    // Set by the charge button when it takes the skill.
    eng::Handle<ChargeButton> chargeButton;
    // Gathered energy; may pass energyNeeded.
    float energy = 0;
    // A computer-controlled unit may cast it on its own.
    bool aiCanCast = true;
    // In unit ticks: copied into cooldownLeft at each cast.
    float cooldownTime = 0;
    float cooldownLeft = 0;
    // The cast waits for a full energy gauge.
    bool usesEnergy = true;
    int energyNeeded = 150;

    // The cast is over.
    virtual void EndCast();
    // The cast starts on the target (may be none). Kinds search, choose the unit's action and
    // may refuse with false; a refused cast spends nothing.
    virtual bool BeginCast(Unit* castTarget);
    // The skill state is exiting; also called every frame while the unit lies dead, so kinds
    // release what the cast holds in a way that may repeat.
    virtual void OnStateExit() {}
    // The cast animation reached its spell-start frame.
    virtual void OnSpellStart() {}
    // The player pressed a horizontal direction (1 or 0) while the battle unit casts this.
    virtual void OnDirectionInput(int /*direction*/) {}

    void AddEnergy(float amount) { energy += amount; }
    // Above 1 when overfilled.
    float GetEnergyRatio() const;
    void ResetChargeTimer() { energy = 0; }
    // Starts the fill of the skill's charge button after a cast the button did not start (a
    // skill queued in the air goes off on landing); nothing without a charge button.
    void StartButtonCooldown();
    // Never leaves a negative cooldown; the unit passes -1 every unit tick.
    void AddCooldown(float amount);
    // The skill state's exit comes through here.
    void OnAnimationEvent() { OnStateExit(); }

    // The skill's own half of a cast, for the state machine: whether the gauge and the
    // cooldown allow one, and starting it (BeginCast; when accepted, the cooldown starts and
    // the gauge empties). The state machine checks the unit's states between the two.
    bool CanCast() const;
    bool StartCast(Unit* castTarget);

    // Enemies of the owner, in the enemy side's order, whose distance on both axes is below the
    // ranges (strictly). With onlyFree, enemies busy in a skill or a forced motion are skipped.
    void SearchTargetsInBox(float horizontalRange, float verticalRange, bool onlyFree);
    // The same within a radius.
    void SearchTargetsInRadius(float radius, bool onlyFree);
    // Every valid enemy within the radius, with its distance.
    void SearchTargetsWithDistance(float radius);

    // A copy of the template at the unit, scaled, removed after `lifetime` seconds of game time
    // by the battle controller even when the unit is gone first. None for an empty template
    // or a missing unit.
    static eng::Object* SpawnTimedEffect(Unit* unit, const eng::TemplateRef& effect, float scaleX,
                                         float scaleY, float lifetime);
    // The removal behind SpawnTimedEffect.
    static eng::Routine DestroyAfter(eng::Handle<eng::Object> effect, float seconds);

  protected:
    // Whether an enemy is free to be caught by an onlyFree search: its state machine says so
    // (a unit without one is held by nothing).
    virtual bool IsFreeToAct(Unit& enemy) const;

  private:
    // The valid enemies of the owner within the test, in enemy-list order.
    template <class Test>
    void CollectEnemies(bool onlyFree, Test inRange);
};
