#pragma once
// Spawning a skill entity of a known kind from its template slot. A slot whose template carries
// another kind is a content fault: it is logged and the copy removed, and the spawner skips its
// step instead of stopping the frame.
#include "effects/entities/skill_entity.hpp"
#include "engine/core/log.hpp"

template <class Kind>
Kind* SpawnKind(eng::Scene& scene, int slot, eng::Vec3 position, const char* kindName,
                eng::Object* parent = nullptr) {
    eng::Object* o = SkillEntity::SpawnFromSlot(scene, slot, position, parent);
    if (Kind* k = o->GetComponent<Kind>()) return k;
    eng::Log::Error("effects", "skill-entity slot ", slot, " (",
                    SkillEntity::SlotTemplate(slot).name, ") holds no ", kindName);
    scene.Destroy(o);
    return nullptr;
}
