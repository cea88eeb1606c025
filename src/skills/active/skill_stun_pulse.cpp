/*
 * Plays the Spell action at the cast and, at the spell start, puts a mark at the caster's position
 * and stuns the enemy side around that point. The mark and the stun are independent: without an
 * enemy list the mark still appears.
 */
#include "skills/active/skill_stun_pulse.hpp"

#include <cmath>
#include <vector>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/action_type.hpp"
#include "core/player_registry.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"

bool SkillStunPulse::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    caster->PlayAction(ActionType::Spell, false);
    return true;
}

void SkillStunPulse::OnSpellStart() {
    Unit* caster = owner.get();
    if (!caster) return;
    const eng::TemplateRef& mark = TemplateLibrary::Get().GetEffect(kMarkEffect);
    const eng::Vec3 at = caster->transform().position();
    eng::Object* o = caster->scene().Instantiate(mark.name, at);
    eng::Vec3 s = o->transform().localScale();
    // Multiplied, not set, so the template's own size is kept and only its side follows the
    // facing.
    s.x *= static_cast<float>(caster->faceX);
    o->transform().SetLocalScale(s);
    // The mark is gone with the stun's longest hold, even when the caster dies first.
    if (BattleController* battle = BattleController::instance)
        battle->StartRoutine(DestroyAfter(o, kMarkLife));
    else
        caster->scene().Destroy(o, kMarkLife);
    std::vector<eng::Handle<Unit>>* side = PlayerRegistry::GetInstance().GetEnemyUnits(*caster);
    if (!side) return;
    // A copy, so the walk does not depend on the side's list staying unchanged.
    const std::vector<eng::Handle<Unit>> enemies = *side;
    // Every unit of the side, valid target or not: the pulse only stuns.
    for (const eng::Handle<Unit>& h : enemies) {
        Unit* u = h.get();
        if (!u) continue;
        const eng::Vec3 p = u->transform().position();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        if (d >= kRadius) continue;
        // Nearer units are held longer: 5 away gives 4.5, 15 away gives 1.5. There is no minimum,
        // so at the edge the value nears zero.
        if (FSM* m = u->GetFSM()) m->EnterDizzyState((1 - d / kRadius) * 6);
    }
}
