/*
 * Finds the UI object under a pointer and turns mouse and touch input into down, drag, up and
 * click calls on pointer targets. BeforeUpdate feeds both kinds of input through the same three
 * steps, which share a map of open presses keyed by pointer id. A press stays bound to the target
 * it began on, wherever the pointer moves, and a click also needs the release to land on that
 * target.
 */
#include "engine/ui/ui_event_system.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/input.hpp"
#include "engine/render/render_world.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_pointer_target.hpp"

namespace eng {

void UiPointerTarget::Read(FieldReader& f) {
    f.Field("interactable", interactable_);
}

UiEventSystem& UiEventSystem::Of(Scene& scene) {
    if (auto* s = scene.GetService<UiEventSystem>()) return *s;
    return scene.AddService<UiEventSystem>(scene);
}

Object* UiEventSystem::HitTest(Vec2 screen) const {
    RenderWorld* w = RenderWorld::Find(scene_);
    if (!w) return nullptr;
    std::vector<UiCanvas*> canvases = w->SortedCanvases();
    // Canvases and their objects are both walked backwards, so what is drawn last is hit first.
    // Layout runs before the test because the rectangles may have changed since the last draw.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        (*c)->UpdateLayout();
        std::vector<Object*> order = (*c)->DrawOrder();
        for (auto o = order.rbegin(); o != order.rend(); ++o) {
            Object* obj = *o;
            UiRect* r = obj->GetComponent<UiRect>();
            if (!r || !r->enabled()) continue;
            bool blocks = false;
            for (UiGraphic* g : obj->GetComponents<UiGraphic>())
                if (g->enabled() && g->raycastTarget()) blocks = true;
            for (UiPointerTarget* t : obj->GetComponents<UiPointerTarget>())
                if (t->enabled()) blocks = true;
            if (blocks && r->HitTest(screen)) return obj;
        }
    }
    return nullptr;
}

UiPointerTarget* UiEventSystem::TargetAt(Vec2 screen) const {
    Object* hit = HitTest(screen);
    for (Object* o = hit; o; o = o->parent()) {
        // The nearest enabled target decides. If it is not interactable the press reaches nothing,
        // rather than passing on to a target further up.
        for (UiPointerTarget* t : o->GetComponents<UiPointerTarget>())
            if (t->isActiveAndEnabled()) return t->interactable() ? t : nullptr;
        // The climb ends at the canvas, after the canvas object's own targets have been tried.
        if (o->GetComponent<UiCanvas>()) break;
    }
    return nullptr;
}

void UiEventSystem::Down(int id, Vec2 p) {
    UiPointerTarget* t = TargetAt(p);
    // Recorded even when nothing was hit; Move and Up then find an empty handle and do nothing.
    presses_[id] = {t, p};
    if (!t) return;
    t->pressed_ = true;
    t->OnPointerDown({id, p, p});
}

void UiEventSystem::Move(int id, Vec2 p) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    if (UiPointerTarget* t = it->second.target.get()) t->OnDrag({id, p, it->second.start});
}

void UiEventSystem::Up(int id, Vec2 p) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press press = it->second;
    // The entry is copied and erased before any callback, since a callback may clear the map and
    // leave the iterator dangling.
    presses_.erase(it);
    UiPointerTarget* t = press.target.get();
    if (!t) return;
    // Cleared before OnPointerUp, so that a button choosing its tint there no longer sees itself
    // as pressed.
    t->pressed_ = false;
    PointerEvent e{id, p, press.start};
    t->OnPointerUp(e);
    // The handle is tested again first because OnPointerUp may have destroyed the target, and t
    // must not be used after that.
    if (press.target && TargetAt(p) == t && t->isActiveAndEnabled() && t->interactable())
        t->OnPointerClick(e);
}

void UiEventSystem::BeforeUpdate() {
    constexpr int kMouse = -1;
    Vec2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0))
        Down(kMouse, mouse);
    else if (Input::GetMouseButton(0))
        Move(kMouse, mouse);
    // Not part of the chain above, so a press and release within one frame still give both Down
    // and Up.
    if (Input::GetMouseButtonUp(0)) Up(kMouse, mouse);
    for (const Touch& t : Input::touches()) {
        if (t.phase == Touch::Phase::Began)
            Down(t.id, t.position);
        else if (t.phase == Touch::Phase::Moved)
            Move(t.id, t.position);
        else if (t.phase == Touch::Phase::Ended)
            Up(t.id, t.position);
    }
}

}  // namespace eng
