/*
 * Blows a horn at the point where the target stood when the cast began. BeginCast stores that
 * point and OnSpellStart aims a new horn at it, so a target that moves or dies in between does not
 * change the aim.
 */
#include "core/text_table.hpp"
#include "skills/active/skill_horn_blast.hpp"

#include <cmath>

#include "core/action_type.hpp"
#include "core/unit.hpp"
#include "effects/entities/horn.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "engine/audio/audio.hpp"

SkillHornBlast::SkillHornBlast() {
    usesEnergy = false;
    cooldownTime = 5;
    cooldownLeft = 0;
}

bool SkillHornBlast::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!castTarget || !caster) return false;
    targetPoint = castTarget->transform().position();
    isReady = false;
    caster->PlayAction(ActionType::Spell2, false);
    return true;
}

void SkillHornBlast::OnSpellStart() {
    Unit* caster = owner.get();
    if (!caster) return;
    casterPoint = caster->transform().position();
    eng::Vec3 at = casterPoint;
    // The horn appears one unit ahead and at half height: a caster at (10, 2) with faceX 1 and
    // height 6 gives (11, 5).
    at.x += static_cast<float>(caster->faceX);
    at.y += caster->GetHeight() * 0.5f;
    Horn* horn = SpawnKind<Horn>(caster->scene(), SkillEntity::kHorn, at, "Horn");
    if (!horn) return;
    horn->Bind(*caster, shared_from_this());
    horn->SetPositionAndAim(targetPoint, casterPoint);
    eng::Audio::Play(kSound, 0.5f);
}

std::string SkillHornBlast::GetDescription(int /*level*/) {
    return TextTable::GetText("skill_description_SkillHornBlast");
}
