/*
 * Heals its owner in steps while its figure swells and shrinks. BeginCast puts the skill in the
 * state machine's running list and starts the endless pulse; UpdateRunning counts game time and
 * heals; EndCast leaves the list and gives the figure its resting size back. Leaving the state
 * ends the cast by the same path.
 */
#include "skills/active/guard_regen_skill.hpp"

#include <algorithm>

#include "combat/states/fsm.hpp"
#include "core/action_type.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"

GuardRegenSkill::GuardRegenSkill() {
    aiCanCast = false;
    usesEnergy = false;
    cooldownTime = 0;
}

bool GuardRegenSkill::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return true;
    if (FSM* machine = caster->GetFSM()) {
        // Joined once only, so a repeated cast does not list the skill twice.
        std::shared_ptr<Skill> self = shared_from_this();
        if (std::find(machine->ssks.begin(), machine->ssks.end(), self) == machine->ssks.end())
            machine->ssks.push_back(self);
    }
    caster->PlayAction(ActionType::Spell, true);
    if (eng::SpriteRenderer* figure = caster->sprite.get()) {
        // A pulse left over from an earlier cast would otherwise be taken as the resting size.
        if (pulsing_) {
            pulse.Kill();
            figure->transform().SetLocalScale(baseScale);
        }
        baseScale = figure->transform().localScale();
        // Minus one loops without end, so the pulse stops only when killed.
        pulse = eng::Tweens::Scale(&figure->object(), baseScale * kPulseScale, kPulseTime)
                    .SetLoops(-1, eng::LoopType::Yoyo);
        pulsing_ = true;
    }
    return true;
}

void GuardRegenSkill::UpdateRunning() {
    ActiveSkill::UpdateRunning();
    regenTimer += eng::Time::deltaTime;
    if (regenTimer <= kHealEvery) return;
    Unit* caster = owner.get();
    if (!caster || !caster->attributes) return;
    UnitAttributes& record = *caster->attributes;
    // At full health the timer runs on, so the first hurt frame heals at once.
    if (record.GetHp() >= record.GetMaxHp()) return;
    // Back to zero rather than less one second, so a long frame gives one heal, not several.
    regenTimer = 0;
    // With 200 maximum hit points a step heals 200 * 0.05 = 10.
    const int heal = eng::ToInt(static_cast<float>(record.GetMaxHp()) * kHealShare);
    caster->ChangeHp(heal, nullptr, nullptr, true, DamageFlags::WaiGong, AttackDistance::None);
}

void GuardRegenSkill::EndCast() {
    ActiveSkill::EndCast();
    Unit* caster = owner.get();
    if (caster)
        if (FSM* machine = caster->GetFSM()) std::erase(machine->ssks, shared_from_this());
    // Only the first end after a cast restores the scale; a later call must not overwrite a size
    // set since.
    if (!pulsing_) return;
    pulsing_ = false;
    pulse.Kill();
    if (caster)
        if (eng::SpriteRenderer* figure = caster->sprite.get())
            figure->transform().SetLocalScale(baseScale);
}

void GuardRegenSkill::OnStateExit() {
    ActiveSkill::OnStateExit();
    EndCast();
}

void GuardRegenSkill::OnSpellStart() {
    eng::Audio::Play(kHealSound, 0.35f);
}
