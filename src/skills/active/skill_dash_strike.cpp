/*
 * Turns a finished spell windup into a running dash at the target. BeginCast only checks the
 * target and plays the windup; OnSpellStart stops the cast, spawns the dash entity, speeds the
 * caster up and sends it walking to where the target stands at that moment.
 */
#include "skills/active/skill_dash_strike.hpp"

#include "combat/states/fsm.hpp"
#include "core/action_type.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "effects/entities/dash.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/numeric.hpp"
#include "skills/active/skill_orb_volley.hpp"

SkillDashStrike::SkillDashStrike() {
    usesEnergy = false;
    cooldownTime = 15;
    cooldownLeft = 15;
}

bool SkillDashStrike::BeginCast(Unit* castTarget) {
    // Checked before the base class runs, so a cast without a target changes nothing.
    if (!castTarget) return false;
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    caster->PlayAction(ActionType::Spell, false);
    return true;
}

void SkillDashStrike::OnSpellStart() {
    Unit* caster = owner.get();
    if (!caster) return;
    FSM* machine = caster->GetFSM();
    if (!machine) return;
    // The dash is no spell: the cast is over at once.
    machine->StopSkill();
    Unit* aim = target.get();
    // A target gone since the cast leaves nothing to dash at.
    if (!aim || caster->IsDead()) return;
    eng::Vec3 at = caster->transform().position();
    at.y += caster->GetHeight() * 0.5f;
    Dash* dash = SpawnKind<Dash>(caster->scene(), SkillEntity::kDash, at, "Dash",
                                 &SkillOrbVolley::MountOf(*caster));
    // Tested before speed and attack checks are touched: without a dash entity the caster keeps
    // both as they were, though its cast has already been stopped.
    if (!dash) return;
    caster->SetAction(ActionType::Dash);
    caster->PlayAction(ActionType::Dash, false);
    machine->canCheckAtk = false;
    if (caster->attributes) caster->attributes->AddMoveSpeedBonus(Dash::kSpeedBonus);
    machine->WalkTo(aim->transform().position());
    dash->transform().SetLocalScale({-1, 1, 0});
    dash->transform().SetPosition(at);
    dash->tagBtu = aim;
    dash->Bind(*caster, shared_from_this());
    // Half of the caster's attack at this moment: an attack of 40 gives 20.
    dash->damage = eng::ToInt(static_cast<float>(caster->GetAttack()) * kDamageShare);
    dash->totalTime = kDashTime;
    eng::Audio::Play(kSound, 0.5f);
}
