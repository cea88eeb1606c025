/*
 * Keeps handles to a scene's cameras, graphics and canvases and draws a frame from them. Draw
 * drops dead handles, picks a camera, then paints from freshly sorted copies, so the stored lists
 * stay in registration order and a list that changes during drawing does not upset the loop.
 */
#include "engine/render_world.hpp"

#include <algorithm>

#include "engine/camera.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"
#include "engine/ui_canvas.hpp"
#include "engine/world_graphic.hpp"

namespace eng {

namespace {
template <class T>
void AddOnce(std::vector<Handle<T>>& list, T* item) {
    // An equal address is not enough: a dead handle may hold the address that a new object now
    // has, and it must not block the add. A live duplicate keeps its old place.
    for (auto& h : list)
        if (h.key() == item && h) return;
    list.emplace_back(item);
}
template <class T>
void RemoveFrom(std::vector<Handle<T>>& list, T* item) {
    std::erase_if(list, [item](const Handle<T>& h) { return h.key() == item || !h; });
}
}  // namespace

template <class T>
void RenderWorld::Prune(std::vector<Handle<T>>& list) {
    std::erase_if(list, [](const Handle<T>& h) { return !h; });
}

RenderWorld& RenderWorld::Of(Scene& scene) {
    if (auto* w = scene.GetService<RenderWorld>()) return *w;
    return scene.AddService<RenderWorld>();
}

RenderWorld* RenderWorld::Find(const Scene& scene) {
    return scene.GetService<RenderWorld>();
}

void RenderWorld::Add(Camera* c) {
    AddOnce(cameras_, c);
}
void RenderWorld::Remove(Camera* c) {
    RemoveFrom(cameras_, c);
}
void RenderWorld::Add(WorldGraphic* g) {
    AddOnce(graphics_, g);
}
void RenderWorld::Remove(WorldGraphic* g) {
    RemoveFrom(graphics_, g);
}
void RenderWorld::Add(UiCanvas* c) {
    AddOnce(canvases_, c);
}
void RenderWorld::Remove(UiCanvas* c) {
    RemoveFrom(canvases_, c);
}

Camera* RenderWorld::MainCamera() const {
    // A camera tagged MainCamera wins wherever it stands in the list; otherwise the first usable
    // one in registration order serves. Null means there is none.
    Camera* first = nullptr;
    for (const auto& h : cameras_) {
        Camera* c = h.get();
        if (!c || !c->isActiveAndEnabled() || c->object().IsDestroying()) continue;
        if (c->object().tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<WorldGraphic*> RenderWorld::SortedGraphics() const {
    std::vector<WorldGraphic*> out;
    for (const auto& h : graphics_)
        if (WorldGraphic* g = h.get(); g && g->isActiveAndEnabled()) out.push_back(g);
    std::stable_sort(out.begin(), out.end(), [](const WorldGraphic* a, const WorldGraphic* b) {
        // With layer, order and z of (0, 0, 5), (0, 0, 1) and (1, 0, 9) the draw goes in just that
        // order: z counts only when layer and order are equal.
        if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() < b->sortingLayer();
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->depth() > b->depth();  // farther (larger z) first, so nearer ones cover them
    });
    return out;
}

std::vector<UiCanvas*> RenderWorld::SortedCanvases() const {
    std::vector<UiCanvas*> out;
    for (const auto& h : canvases_)
        if (UiCanvas* c = h.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const UiCanvas* a, const UiCanvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    return out;
}

void RenderWorld::Draw(Renderer& r) {
    // Comes first so that drawing code that reads Screen sees the size of this renderer, which may
    // be the off-screen one.
    Screen::SetSize(r.width(), r.height());
    Prune(cameras_);
    Prune(graphics_);
    Prune(canvases_);
    Camera* cam = MainCamera();
    r.Clear(cam ? cam->backgroundColor() : Color::Black());
    // Without a camera the graphics are skipped, but the canvases still draw, over black.
    if (cam)
        for (WorldGraphic* g : SortedGraphics()) g->Draw(r, *cam);
    for (UiCanvas* c : SortedCanvases()) c->Draw(r);
    Screen::WritePendingCaptures(r);
}

void RenderWorld::OnClear() {
    cameras_.clear();
    graphics_.clear();
    canvases_.clear();
}

}  // namespace eng
