/*
 * Removes the building once the base entity has handled its death.
 */
#include "battle/world/build.hpp"

JIANGHU_COMPONENT(Build);

void Build::NotifyDead(Unit* killer) {
    BaseEntity::NotifyDead(killer);
    scene().Destroy(&object());
}

void Build::Update() {
    BaseEntity::Update();
}
