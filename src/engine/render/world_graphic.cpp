/*
 * Registers a graphic with its scene's RenderWorld while it is enabled, and reads the two sorting
 * values that decide where it is drawn. Enabling makes the RenderWorld if the scene has none;
 * disabling only looks one up, so tearing a scene down does not create one.
 */
#include "engine/render/world_graphic.hpp"

#include <array>
#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/fields.hpp"
#include "engine/render/render_world.hpp"

namespace eng {

namespace {
constexpr std::array<std::pair<const char*, int>, 7> kLayers{{{"Background", -2},
                                                              {"Ground", -1},
                                                              {"Default", 0},
                                                              {"Unit", 1},
                                                              {"Effect", 2},
                                                              {"Foreground", 3},
                                                              {"Top", 4}}};
}  // namespace

int SortingLayers::FromName(std::string_view name) {
    for (const auto& [n, v] : kLayers)
        if (name == n) return v;
    throw AssetError("unknown sorting layer '" + std::string(name) + "'");
}

void WorldGraphic::OnEnable() {
    RenderWorld::Of(scene()).Add(this);
}
void WorldGraphic::OnDisable() {
    if (auto* w = RenderWorld::Find(scene())) w->Remove(this);
}
// The call is virtual, so an override's OnDisable runs here too. Removing a graphic that has
// already left the list changes nothing.
void WorldGraphic::OnDestroy() {
    OnDisable();
}

void WorldGraphic::ReadSorting(FieldReader& f) {
    if (f.Has("sortingLayer")) {
        const Data& d = f.Raw("sortingLayer");
        if (d.IsString()) {
            try {
                sortingLayer_ = SortingLayers::FromName(d.AsString());
            } catch (const AssetError& e) {
                f.Fail("sortingLayer", e.what());
            }
        } else {
            // Numbers are not checked against kLayers: 10 is accepted and sorts in front of Top.
            sortingLayer_ = d.AsInt();
        }
    }
    f.Field("sortingOrder", sortingOrder_);
}

}  // namespace eng
