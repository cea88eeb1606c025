/*
 * Keeps the books of a cast and finds its targets. StartCast calls the kind's BeginCast and
 * charges the cost only if that accepts; CanCast is a separate question the caller must ask first.
 * The searches share one walk over the enemy list and differ in the range test they hand to it and
 * the list they fill.
 */
#include "skills/active_skill.hpp"

#include <cmath>

#include "battle/battle_controller.hpp"
#include "battle/ui/charge_button.hpp"
#include "combat/states/fsm.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"

void ActiveSkill::EndCast() {
    isReady = true;
}

// Empties both result lists, so a kind that overrides this must call it before searching, not
// after.
bool ActiveSkill::BeginCast(Unit* castTarget) {
    target = castTarget;
    targetsWithDistance.clear();
    targets.clear();
    return true;
}

void ActiveSkill::StartButtonCooldown() {
    if (ChargeButton* button = chargeButton.get()) button->StartCharging();
}

float ActiveSkill::GetEnergyRatio() const {
    return energy / static_cast<float>(energyNeeded);
}

void ActiveSkill::AddCooldown(float amount) {
    // With 0.5 left, an amount of -1 gives 0, not -0.5.
    float left = cooldownLeft + amount;
    cooldownLeft = left <= 0 ? 0 : left;
}

bool ActiveSkill::CanCast() const {
    // Energy of 150 against a need of 150 gives exactly 1 and is enough. A skill that uses no
    // energy is held back by its cooldown alone.
    if (usesEnergy && GetEnergyRatio() < 1) return false;
    return cooldownLeft <= 0;
}

bool ActiveSkill::StartCast(Unit* castTarget) {
    // A refusal returns before the cooldown and the gauge are touched, so the cast can be tried
    // again at once.
    if (!BeginCast(castTarget)) return false;
    cooldownLeft = cooldownTime;
    ResetChargeTimer();
    return true;
}

bool ActiveSkill::IsFreeToAct(Unit& enemy) const {
    // Busy means held: casting a skill that took it over, or in a forced motion.
    const FSM* machine = enemy.GetFSM();
    return !machine || machine->IsFree();
}

template <class Test>
void ActiveSkill::CollectEnemies(bool onlyFree, Test inRange) {
    // The test receives the signed offsets from the caster and stores the enemy itself when it is
    // in range. Without an owner or an enemy list it is not called, and the result stays empty.
    Unit* caster = owner.get();
    if (!caster) return;
    auto* enemies = PlayerRegistry::GetInstance().GetEnemyUnits(*caster);
    if (!enemies) return;
    eng::Vec3 from = caster->transform().position();
    // A copy: a hit landed from the caller must not disturb the walk.
    const std::vector<eng::Handle<Unit>> list = *enemies;
    for (const auto& h : list) {
        // Checked for each handle as it is reached, before the handle is dereferenced.
        if (!GameUtil::IsValidEnemyTarget(*caster, h)) continue;
        Unit& enemy = *h.get();
        if (onlyFree && !IsFreeToAct(enemy)) continue;
        eng::Vec3 at = enemy.transform().position();
        inRange(enemy, at.x - from.x, at.y - from.y);
    }
}

void ActiveSkill::SearchTargetsInBox(float horizontalRange, float verticalRange, bool onlyFree) {
    targets.clear();
    CollectEnemies(onlyFree, [&](Unit& enemy, float dx, float dy) {
        if (std::fabs(dx) < horizontalRange && std::fabs(dy) < verticalRange)
            targets.push_back(&enemy);
    });
}

void ActiveSkill::SearchTargetsInRadius(float radius, bool onlyFree) {
    targets.clear();
    CollectEnemies(onlyFree, [&](Unit& enemy, float dx, float dy) {
        // Depth plays no part: an enemy 3 across and 4 up is 5 away, inside a radius of 6 but not
        // of 5.
        if (std::sqrt(dx * dx + dy * dy) < radius) targets.push_back(&enemy);
    });
}

void ActiveSkill::SearchTargetsWithDistance(float radius) {
    targetsWithDistance.clear();
    // Busy enemies are included here, unlike in an onlyFree search.
    CollectEnemies(false, [&](Unit& enemy, float dx, float dy) {
        float d = std::sqrt(dx * dx + dy * dy);
        if (d < radius) targetsWithDistance.push_back({&enemy, d});
    });
}

eng::Object* ActiveSkill::SpawnTimedEffect(Unit* unit, const eng::TemplateRef& effect, float scaleX,
                                           float scaleY, float lifetime) {
    if (effect.empty() || !unit) return nullptr;
    eng::Scene& scene = unit->scene();
    eng::Object* instance = scene.Instantiate(effect.name, unit->transform().position());
    instance->transform().SetLocalScale({scaleX, scaleY, 0});
    // The controller outlives the unit, so the effect goes even when its unit dies first.
    if (BattleController* battle = BattleController::instance)
        battle->StartRoutine(DestroyAfter(instance, lifetime));
    else
        scene.Destroy(instance, lifetime);
    return instance;
}

// The handle is looked up again after the wait, so an effect destroyed in the meantime is left
// alone.
eng::Routine ActiveSkill::DestroyAfter(eng::Handle<eng::Object> effect, float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (eng::Object* o = effect.get()) o->scene().Destroy(o);
}
