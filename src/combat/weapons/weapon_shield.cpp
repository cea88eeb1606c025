/*
 * Calls StepTimer and draws the holder toward the owner's mount point on each update, clearing
 * returning once it is close enough.
 */
#include "combat/weapons/weapon_shield.hpp"

#include <cmath>

#include "core/unit.hpp"
#include "engine/core/time.hpp"

JIANGHU_COMPONENT(WeaponShield);

void WeaponShield::Update() {
    StepTimer();
    eng::Object* h = holder.get();
    Unit* owner = mUnit.get();
    eng::Object* mount = owner ? owner->mountPos.get() : nullptr;
    // Without a holder or a mount point, StepTimer has still run.
    if (!h || !mount) return;
    const eng::Vec3 home = mount->transform().position();
    MoveHolderToward(home, eng::Time::deltaTime * kHomeFactor);
    const eng::Vec3 now = h->transform().position();
    if (std::hypot(home.x - now.x, home.y - now.y) < kHomeDistance) returning = false;
}
