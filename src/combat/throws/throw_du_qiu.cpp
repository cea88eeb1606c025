/*
 * Rolls once when the ball ends and, if the roll succeeds, sets up a poison circle from the
 * owner's inner power and the game mode.
 */
#include "combat/throws/throw_du_qiu.hpp"

#include "core/player_data.hpp"
#include "core/unit.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"

JIANGHU_COMPONENT(ThrowDuQiu);

void ThrowDuQiu::OnImpact() {
    if (eng::Random::Range(0, 100) >= kChance) return;
    Unit* launcher = owner.get();
    // The circle's damage comes from the owner's attributes, so without them none is spawned.
    if (!launcher || !launcher->attributes) return;
    eng::Object* circle =
        SpawnSkillEntity(SkillEntity::kPoisonousCircle, transform().position(), true);
    if (!circle) return;
    auto* poison = circle->GetComponent<PoisonousCircle>();
    if (!poison) return;
    const float power = static_cast<float>(launcher->attributes->GetInnerPower());
    const int mode = PlayerData::GetInstance()->gameMode;
    // Inner power 150 in mode 2 gives damage 30, spd 50 and duVal 20.
    poison->damage = eng::ToInt(power * 0.2f);
    poison->spd = mode * 15 + 20;
    poison->duVal = mode * 5 + 10;
}
