#include "effects/entities/thunderous.hpp"

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/core/numeric.hpp"

JIANGHU_COMPONENT(Thunderous);

void Thunderous::Finish() {
    finished = true;
    scene().Destroy(&object());
}

void Thunderous::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (unit && IsValidEnemy(*unit)) SkillEntity::OnEntityEnter(unit);
}

void Thunderous::OnEntityExit(BaseEntity* other) {
    SkillEntity::OnEntityExit(other);
}

void Thunderous::Update() {
    UpdateTrackedEffects();
    if (tickTimer >= kTickInterval) {
        tickTimer = 0;
        auto& list = GetTargets();
        for (std::size_t i = list.size(); i-- > 0;)
            if (i < list.size())
                if (Unit* u = list[i].get())
                    DealDamage(*u, eng::ToInt(damage), DamageFlags::NeiGong, AttackDistance::Far);
    }
    const float dt = GameDeltaTime();
    tickTimer += dt;
    const eng::Vec3 s = transform().localScale();
    const float grow = kGrowthPerSecond * dt;
    transform().SetLocalScale({s.x + grow, s.y + grow, s.z + grow});
}

void Thunderous::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("damage", damage);
}
