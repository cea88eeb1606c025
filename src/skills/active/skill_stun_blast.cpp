/*
 * Starts the Spell action when the target is close enough and, at the spell start, stuns and hurts
 * the enemies around the caster. Both stun and damage hang on one falloff that drops from 1 at the
 * caster to 0 at blastRadius. The cast target only decides whether the cast begins; the blast
 * picks its victims anew from the enemy side's list.
 */
#include "skills/active/skill_stun_blast.hpp"

#include <cmath>
#include <vector>

#include "combat/states/fsm.hpp"
#include "core/action_type.hpp"
#include "core/attack_distance.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/numeric.hpp"

SkillStunBlast::SkillStunBlast() {
    usesEnergy = false;
    cooldownTime = 10;
    cooldownLeft = 10;
}

bool SkillStunBlast::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster || !castTarget) return false;
    const eng::Vec3 a = castTarget->transform().position();
    const eng::Vec3 b = caster->transform().position();
    // With the radius of 50 the limit is about 35: a target 34 away is accepted, one 36 away is
    // refused.
    if (std::hypot(a.x - b.x, a.y - b.y) >= kCastShare * blastRadius) return false;
    caster->PlayAction(ActionType::Spell, false);
    return true;
}

void SkillStunBlast::OnSpellStart() {
    Unit* caster = owner.get();
    if (!caster) return;
    const eng::TemplateRef& ring = TemplateLibrary::Get().GetEffect(kRingEffect);
    SpawnTimedEffect(caster, ring, kOuterRingScale, kOuterRingScale, kRingLife);
    SpawnTimedEffect(caster, ring, 1, 1, kRingLife);
    eng::Audio::Play(kSound, 0.6f);
    std::vector<eng::Handle<Unit>>* side = PlayerRegistry::GetInstance().GetEnemyUnits(*caster);
    if (!side) return;
    // A copy: a blow may end a unit and take it off its side.
    const std::vector<eng::Handle<Unit>> enemies = *side;
    const eng::Vec3 at = caster->transform().position();
    for (const eng::Handle<Unit>& h : enemies) {
        // Looked up again on each turn, as a blow may also end the caster; the remaining enemies
        // are then passed over.
        caster = owner.get();
        Unit* u = h.get();
        if (!caster || !u) continue;
        const eng::Vec3 p = u->transform().position();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        if (d >= blastRadius || !GameUtil::IsValidEnemyTarget(*caster, u)) continue;
        // At 25 of 50 the falloff is 0.5: the stun gets 4 and an attack of 100 deals 150. Near the
        // edge the damage fades to nothing, while the stun stays above 1.
        const float f = 1 - d / blastRadius;
        if (FSM* m = u->GetFSM()) m->EnterDizzyState(f * 6 + 1);
        const int amount = eng::ToInt(f * static_cast<float>(caster->GetAttack()) * 3);
        u->DealDamage(caster, amount, DamageFlags::WaiGong, AttackDistance::Continue, this, nullptr);
    }
}
