#pragma once
// A perk's thrown object: a copy of a `throws` slot of the library at a point. A missing
// library, an empty slot or a slot holding another kind is a content fault: it is logged and
// the volley skips that object instead of stopping the frame.
#include <exception>

#include "core/template_library.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

template <class Kind>
Kind* SpawnPerkThrow(eng::Scene& scene, int slot, eng::Vec3 at, const char* kindName) {
    TemplateLibrary* library = TemplateLibrary::instance;
    if (!library) {
        eng::Log::Error("effects", "no template library for throws slot ", slot);
        return nullptr;
    }
    try {
        eng::Object* o = scene.Instantiate(library->GetThrow(slot).name, at);
        if (!o) return nullptr;
        if (Kind* k = o->GetComponent<Kind>()) return k;
        eng::Log::Error("effects", "throws slot ", slot, " holds no ", kindName);
        scene.Destroy(o);
    } catch (const std::exception& e) {
        eng::Log::Error("effects", e.what());
    }
    return nullptr;
}

// value x attribute / 100: the integer product, divided as a float and truncated.
inline int PerkDamage(int value, int attribute) {
    return static_cast<int>(static_cast<float>(value * attribute) / 100.0f);
}
