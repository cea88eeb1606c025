/*
 * Walks the object tree below a canvas into one flat list, which layout and drawing both follow.
 * Drawing runs the layout groups first, so the graphics see up-to-date rectangles. While enabled,
 * the canvas is registered with the scene's render world.
 */
#include "engine/ui/ui_canvas.hpp"

#include "engine/core/fields.hpp"
#include "engine/render/render_world.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/ui_event_system.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_layout_group.hpp"

namespace eng {

namespace {
void Collect(Object* o, std::vector<Object*>& out, bool root) {
    // An inactive object cuts off its whole subtree, since the children are visited only after
    // this test.
    if (!o->activeSelf()) return;
    if (!root && o->GetComponent<UiCanvas>()) return;  // a nested canvas draws itself
    out.push_back(o);
    for (Object* ch : o->children()) Collect(ch, out, false);
}
}  // namespace

float UiCanvas::scaleFactor() const {
    // Height alone sets the scale: a 1920x1080 screen with a reference height of 720 gives 1.5,
    // and size() is then 1280x720. A reference height of zero or less falls back to 720, which
    // avoids dividing by zero.
    float h = reference_.y > 0 ? reference_.y : 720.0f;
    return static_cast<float>(Screen::height()) / h;
}

Vec2 UiCanvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

std::vector<Object*> UiCanvas::DrawOrder() const {
    std::vector<Object*> out;
    // Collect tests only each object's own flag, so inactive ancestors of the canvas have to be
    // ruled out here.
    if (object().activeInHierarchy()) Collect(&object(), out, true);
    return out;
}

void UiCanvas::UpdateLayout() {
    for (Object* o : DrawOrder())
        for (UiLayoutGroup* g : o->GetComponents<UiLayoutGroup>())
            if (g->enabled()) g->Apply();
}

void UiCanvas::Draw(Renderer& r) {
    UpdateLayout();
    float s = scaleFactor();
    for (Object* o : DrawOrder())
        for (UiGraphic* g : o->GetComponents<UiGraphic>())
            if (g->enabled()) g->Draw(r, s, Color::White());
}

void UiCanvas::Read(FieldReader& f) {
    f.Field("sortingOrder", sortingOrder_);
    f.Field("referenceResolution", reference_);
}

void UiCanvas::OnEnable() {
    RenderWorld::Of(scene()).Add(this);
    // Called for its side effect: the first canvas enabled in a scene creates the event service.
    UiEventSystem::Of(scene());
}
void UiCanvas::OnDisable() {
    if (auto* w = RenderWorld::Find(scene())) w->Remove(this);
}
void UiCanvas::OnDestroy() {
    OnDisable();
}

JIANGHU_COMPONENT(UiCanvas);

}  // namespace eng
