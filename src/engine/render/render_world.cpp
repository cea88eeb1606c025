/*
 * Keeps the cameras, graphics and canvases of a scene in three Rolls and draws a frame from them.
 * Each Roll pairs an ordered list of handles with a map from pointer to place, and the two must
 * change together. Draw picks the main camera, sorts what is enabled into fresh lists, paints the
 * world below the canvases and then serves the screen captures.
 */
#include "engine/render/render_world.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/render/world_graphic.hpp"

namespace eng {

template <class T>
void RenderWorld::Roll<T>::Add(T* item) {
    if (auto it = at.find(item); it != at.end()) {
        if (items[it->second]) return;  // there already
        // A thing gone without leaving, whose address came back: the old place is empty.
        items[it->second].reset();
        ++holes;
    }
    at[item] = items.size();
    items.emplace_back(item);
}

// Emptying the place instead of erasing it keeps the other indexes in `at` valid and the order
// unchanged. Removing something that was never added does nothing.
template <class T>
void RenderWorld::Roll<T>::Remove(T* item) {
    auto it = at.find(item);
    if (it == at.end()) return;
    items[it->second].reset();
    at.erase(it);
    // Tidying waits until holes are both numerous and the majority, so its full pass is rare. A
    // list of 100 places is tidied at the 65th hole, one of 1000 at the 501st.
    if (++holes > 64 && holes * 2 > items.size()) Tidy();
}

template <class T>
void RenderWorld::Roll<T>::Tidy() {
    // Packs the survivors towards the front in their old order, with n as the next free place. The
    // map is rebuilt from nothing, since it can still hold the addresses of things that went
    // without Remove.
    std::size_t n = 0;
    at.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        T* item = items[i].get();
        if (!item) continue;
        at[item] = n;
        if (i != n) items[n] = std::move(items[i]);
        ++n;
    }
    items.resize(n);
    holes = 0;
}

template <class T>
void RenderWorld::Roll<T>::Clear() {
    items.clear();
    at.clear();
    holes = 0;
}

RenderWorld& RenderWorld::Of(Scene& scene) {
    if (auto* w = scene.GetService<RenderWorld>()) return *w;
    return scene.AddService<RenderWorld>();
}

// Unlike Of, this never creates the service, so the result may be null.
RenderWorld* RenderWorld::Find(const Scene& scene) {
    return scene.GetService<RenderWorld>();
}

void RenderWorld::Add(Camera* c) {
    cameras_.Add(c);
}
void RenderWorld::Remove(Camera* c) {
    cameras_.Remove(c);
}
void RenderWorld::Add(WorldGraphic* g) {
    graphics_.Add(g);
}
void RenderWorld::Remove(WorldGraphic* g) {
    graphics_.Remove(g);
}
void RenderWorld::Add(UiCanvas* c) {
    canvases_.Add(c);
}
void RenderWorld::Remove(UiCanvas* c) {
    canvases_.Remove(c);
}

// The first usable camera tagged "MainCamera" wins; failing that, the first usable one of any tag.
// Null when there is none.
Camera* RenderWorld::MainCamera() const {
    Camera* first = nullptr;
    for (const auto& h : cameras_.items) {
        Camera* c = h.get();
        if (!c || !c->isActiveAndEnabled() || c->object().IsDestroying()) continue;
        if (c->object().tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<WorldGraphic*> RenderWorld::SortedGraphics() const {
    // Each graphic's keys are read once (its depth walks up the parent chain), not once per
    // comparison.
    struct Keyed {
        int layer, order;
        float depth;
        WorldGraphic* g;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(graphics_.items.size());
    for (const auto& h : graphics_.items)
        if (WorldGraphic* g = h.get(); g && g->isActiveAndEnabled())
            keyed.push_back({g->sortingLayer(), g->sortingOrder(), g->depth(), g});
    // The sort must be stable, so that full ties keep the order of arrival. Layer outranks order:
    // layer 0, order 5 is drawn before layer 1, order -3.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;  // farther (larger z) first, so nearer ones cover them
    });
    std::vector<WorldGraphic*> out;
    out.reserve(keyed.size());
    for (const Keyed& k : keyed) out.push_back(k.g);
    return out;
}

std::vector<UiCanvas*> RenderWorld::SortedCanvases() const {
    std::vector<UiCanvas*> out;
    for (const auto& h : canvases_.items)
        if (UiCanvas* c = h.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const UiCanvas* a, const UiCanvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    return out;
}

void RenderWorld::Draw(Renderer& r) {
    Screen::SetSize(r.width(), r.height());
    Camera* cam = MainCamera();
    r.Clear(cam ? cam->backgroundColor() : Color::Black());
    // Without a camera the world is skipped, but the canvases are still drawn, over black.
    if (cam)
        for (WorldGraphic* g : SortedGraphics()) g->Draw(r, *cam);
    for (UiCanvas* c : SortedCanvases()) c->Draw(r);
    // Comes last because ReadPixels returns what has been drawn so far, and the capture should
    // include the canvases.
    Screen::WritePendingCaptures(r);
}

void RenderWorld::OnClear() {
    cameras_.Clear();
    graphics_.Clear();
    canvases_.Clear();
}

}  // namespace eng
