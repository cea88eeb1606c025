/*
 * Where the ball ends, spawns the thunder field and gives it half the launcher's inner power as
 * damage; with the launcher or its attributes gone, no field is spawned.
 */
#include "combat/throws/throw_lei_qiu.hpp"

#include "core/player_data.hpp"
#include "core/unit.hpp"
#include "effects/entities/thunder_power.hpp"
#include "engine/core/numeric.hpp"

JIANGHU_COMPONENT(ThrowLeiQiu);

void ThrowLeiQiu::OnImpact() {
    Unit* launcher = owner.get();
    if (!launcher || !launcher->attributes) return;
    eng::Object* field =
        SpawnSkillEntity(SkillEntity::kThunderPower, transform().position(), false);
    if (!field) return;
    if (auto* thunder = field->GetComponent<ThunderPower>()) {
        const float power = static_cast<float>(launcher->attributes->GetInnerPower());
        thunder->damage = eng::ToInt(power * 0.5f);
        // 10 at game mode 0, 26 at mode 2.
        thunder->ruoVal = PlayerData::GetInstance()->gameMode * 8 + 10;
    }
    BindToOwner(*field);
}
