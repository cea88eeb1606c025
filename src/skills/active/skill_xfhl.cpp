/*
 * Starts the cast that puts the caster into a timed wheel, and builds the skill's description.
 * BeginCast records the wheel in the skill's own handle and, for the battle unit, in the
 * controller's slot too. Both are checked before a wheel is spawned, so two never run at once for
 * one caster.
 */
#include "skills/active/skill_xfhl.hpp"

#include "battle/battle_controller.hpp"
#include "core/equipment_item.hpp"
#include "core/game_util.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "effects/entities/hot_wheel.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "skills/active/skill_icon.hpp"

JIANGHU_LEVEL_DESCRIBER(fu, [](int level) { return SkillXFHL::DescriptionFor(level); });

SkillXFHL::SkillXFHL() {
    usesSkillState = false;
    energyNeeded = 300;
    icon = LibraryImage(kIcon);
}

std::string SkillXFHL::DescriptionFor(int level) {
    // The same level + 4 as RunSeconds: at level 3 the text is given 7 and the wheel's totalTime
    // is 7. Change both together.
    return GameUtil::FormatHighlighted(TextTable::GetText(kDescriptionKey), level + 4);
}

bool SkillXFHL::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    BattleController* battle = BattleController::instance;
    const bool isBattleUnit = battle && battle->btlUnit.get() == caster;
    // A rider cannot mount a second wheel, and the player steers one wheel at a time.
    if (HotWheel* running = wheel.get(); running && !running->object().IsDestroying()) return false;
    // The battle's slot may hold a wheel that this skill's own handle does not know.
    if (isBattleUnit && battle->hotWheel) return false;
    if (battle) battle->ZoomCamera();
    HotWheel* made = SpawnKind<HotWheel>(caster->scene(), SkillEntity::kHotWheel,
                                         caster->transform().position(), "HotWheel");
    if (!made) return false;
    wheel = made;
    if (isBattleUnit) battle->hotWheel = made;
    made->totalTime = RunSeconds(level);
    made->Bind(*caster, shared_from_this());
    return true;
}
