/*
 * Sends out a tornado whose size, defence cut and holding time grow with the skill level.
 * BeginCast zooms the camera and starts the action, and OnSpellStart builds, scales, binds and
 * launches the tornado.
 */
#include "skills/active/skill_ljf.hpp"

#include "battle/battle_controller.hpp"
#include "core/equipment_item.hpp"
#include "core/game_util.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "effects/entities/tornado.hpp"
#include "engine/audio/audio.hpp"
#include "skills/active/skill_icon.hpp"

JIANGHU_LEVEL_DESCRIBER(shan, [](int level) { return SkillLJF::DescriptionFor(level); });

SkillLJF::SkillLJF() {
    energyNeeded = 220;
    icon = LibraryImage(kIcon);
}

std::string SkillLJF::DescriptionFor(int level) {
    // The keys are indexed from 0, so level 1 reads entry 0; level 0 or 5 would fall outside the
    // array and takes the default label.
    const std::string label = level >= 1 && level <= 4
                                  ? TextTable::GetText(kLevelLabelKeys[level - 1])
                                  : TextTable::Translate(kDefaultLabel);
    return GameUtil::FormatHighlighted(
        TextTable::GetText(kDescriptionKey), label,
        std::to_string(level * 12 + 20) + TextTable::GetText("skill_weapon_pct_suffix"),
        std::to_string(level + 3));
}

bool SkillLJF::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    if (BattleController* battle = BattleController::instance) battle->ZoomCamera();
    caster->PlayAction(ActionType::Spell2, false);
    caster->invincibleTime += kInvincible;
    return true;
}

void SkillLJF::OnSpellStart() {
    Unit* caster = owner.get();
    if (!caster) return;
    eng::Vec3 at = caster->transform().position();
    // Larger tornadoes start lower: level 2 drops the start by 6.
    at.y -= 3.0f * static_cast<float>(level);
    Tornado* tornado = SpawnKind<Tornado>(caster->scene(), SkillEntity::kTornado, at, "Tornado");
    if (!tornado) return;
    // Level 2 gives 1.5, multiplied into the scale the tornado was spawned with.
    const float grow = SizeFactor(level);
    const eng::Vec3 s = tornado->transform().localScale();
    tornado->transform().SetLocalScale({s.x * grow, s.y * grow, s.z * grow});
    tornado->faceX = -caster->faceX;
    // Level 2 gives 0.44, which matches the 44 shown in the description.
    tornado->defPct = DefenceCut(level);
    tornado->defFPct = DefenceCut(level);
    tornado->Bind(*caster, shared_from_this());
    tornado->StartMove(kTravel, HoldSeconds(level));
    eng::Audio::Play(kSound, 0.5f);
}
