/*
 * Plays the Spell action at the cast and, at the spell start, spawns a Wind tied to the caster and
 * this skill. The skill keeps no handle to the gust, so its removal is arranged right at the
 * spawn.
 */
#include "core/text_table.hpp"
#include "skills/active/skill_wind_gust.hpp"

#include "battle/battle_controller.hpp"
#include "core/action_type.hpp"
#include "core/unit.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "effects/entities/wind.hpp"
#include "engine/audio/audio.hpp"

bool SkillWindGust::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    if (Unit* caster = owner.get()) caster->PlayAction(ActionType::Spell, false);
    return true;
}

void SkillWindGust::OnSpellStart() {
    Unit* caster = owner.get();
    if (!caster) return;
    // The direction lies in the choice of slot, not in a flipped scale; a faceX of 0 counts as
    // left.
    const int slot = caster->faceX > 0 ? SkillEntity::kWindRight : SkillEntity::kWindLeft;
    eng::Vec3 at = caster->transform().position();
    at.y += caster->GetHeight() * 0.5f;
    Wind* wind = SpawnKind<Wind>(caster->scene(), slot, at, "Wind");
    if (!wind) return;
    wind->Bind(*caster, shared_from_this());
    eng::Audio::Play(kSound, 0.5f);
    eng::Handle<eng::Object> gust = &wind->object();
    // The battle runs the countdown, so it does not hang on the caster living on.
    if (BattleController* battle = BattleController::instance)
        battle->StartRoutine(BaseEntity::DestroyEffectAfter({}, gust, kLifetime));
    else
        wind->scene().Destroy(&wind->object(), kLifetime);
}

std::string SkillWindGust::GetDescription(int /*level*/) {
    return TextTable::GetText("skill_description_SkillWindGust");
}
