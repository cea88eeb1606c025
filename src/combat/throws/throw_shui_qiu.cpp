/*
 * One roll decides the whole ending: when it fails there is no fountain, no heal and no cleansing.
 * When it succeeds, the vase's level and the launcher's inner power set both amounts. At level 1
 * the chance is 26, the fountain strikes for 130 % of inner power and the heal is 15 %.
 */
#include "combat/throws/throw_shui_qiu.hpp"

#include "core/damage_flags.hpp"
#include "core/equipment_item.hpp"
#include "core/game_util.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "effects/entities/fountain.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"

JIANGHU_COMPONENT(ThrowShuiQiu);
JIANGHU_LEVEL_DESCRIBER(ping, [](int level) { return ThrowShuiQiu::BuildDescription(level); });

std::string ThrowShuiQiu::BuildDescription(int level) {
    const std::string& suffix = TextTable::GetText("throw_shuiqiu_suffix");
    // These formulas repeat those in OnImpact; change both together or the text will misstate the
    // effect.
    return GameUtil::FormatHighlighted(
        TextTable::GetText("throw_shuiqiu_desc"), std::to_string(Chance(level)) + suffix,
        std::to_string(level * 30 + 100) + suffix, std::to_string(level * 5 + 10) + suffix);
}

void ThrowShuiQiu::OnImpact() {
    const int r = eng::Random::Range(0, 100);
    // From level 11 the chance is 106, so the roll cannot fail.
    if (r >= Chance(lv)) return;
    Unit* launcher = owner.get();
    if (!launcher || !launcher->attributes) return;
    const float power = static_cast<float>(launcher->attributes->GetInnerPower());
    eng::Object* fountain = SpawnSkillEntity(SkillEntity::kFountain,
                                             transform().position() - eng::Vec3{0, 1, 0}, false);
    // A fountain that could not be spawned does not cancel the heal.
    if (fountain) {
        if (auto* spout = fountain->GetComponent<Fountain>())
            spout->damage = eng::ToInt(static_cast<float>(lv * 30 + 100) * power / 100.0f);
        BindToOwner(*fountain);
    }
    launcher->ChangeHp(eng::ToInt(power * static_cast<float>(lv * 5 + 10) / 100.0f), nullptr,
                       nullptr, true, DamageFlags::WaiGong, AttackDistance::None);
    if (launcher->bufferHandle) launcher->bufferHandle->ClearEffects();
}
