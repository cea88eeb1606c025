/*
 * Works out where elements lie on the canvas by walking up the parents and combining anchors,
 * offsets and scales. FrameOf and ParentFrame call each other until they reach a canvas or the top
 * of the tree, and the public queries turn the resulting frame into boxes or points. No frame is
 * cached, so each query sees the current values and pays for the walk. Screen positions differ
 * from canvas ones by the canvas's scale factor.
 */
#include "engine/ui/ui_rect.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/core/fields.hpp"
#include "engine/ui/ui_canvas.hpp"

namespace eng {

namespace {

// An element's frame: its pivot in canvas units, its accumulated scale, and its rectangle
// relative to the pivot in its own (unscaled) units.
struct Frame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 localMin, localMax;
};

Frame FrameOf(const Object& o);

Frame CanvasFrame(const UiCanvas& c) {
    // The canvas ends the walk: its origin is (0,0) and its scale 1, whatever objects lie above
    // it.
    return {{0, 0}, {1, 1}, {0, 0}, c.size()};
}

Frame ParentFrame(const Object& o) {
    Object* p = o.parent();
    // With no canvas above, the parent is an empty rectangle at the origin, so anchors have no
    // effect and the size is the size delta alone.
    if (!p) return {{0, 0}, {1, 1}, {0, 0}, {0, 0}};
    return FrameOf(*p);
}

Frame FrameOf(const Object& o) {
    // Tested before UiRect, so an object carrying both takes its rectangle from the canvas.
    if (auto* c = o.GetComponent<UiCanvas>()) return CanvasFrame(*c);
    const UiRect* r = o.GetComponent<UiRect>();
    if (!r) {
        // A plain object between UI elements passes its parent's rectangle through.
        return ParentFrame(o);
    }
    Frame p = ParentFrame(o);
    Vec2 psize = p.localMax - p.localMin;
    Vec2 amin = p.localMin + Vec2{psize.x * r->anchorMin().x, psize.y * r->anchorMin().y};
    Vec2 amax = p.localMin + Vec2{psize.x * r->anchorMax().x, psize.y * r->anchorMax().y};
    // With a parent 200 wide, anchors at 0 and 1 and a size delta of -20, the width is 200 - 20 =
    // 180.
    Vec2 size = (amax - amin) + r->sizeDelta();
    Vec2 pivot = r->pivot();
    Vec2 pivotLocal = amin + Vec2{(amax.x - amin.x) * pivot.x, (amax.y - amin.y) * pivot.y} +
                      r->anchoredPosition();
    Frame f;
    // Only the parents' scale moves the pivot. The element's own scale enters through f.scale, so
    // scaling it leaves the pivot where it is.
    f.origin = p.origin + Vec2{p.scale.x * pivotLocal.x, p.scale.y * pivotLocal.y};
    Vec3 ls = o.transform().localScale();
    f.scale = {p.scale.x * ls.x, p.scale.y * ls.y};
    f.localMin = {-size.x * pivot.x, -size.y * pivot.y};
    f.localMax = {size.x * (1 - pivot.x), size.y * (1 - pivot.y)};
    return f;
}

UiBox BoxOf(const Frame& f) {
    Vec2 a = f.origin + Vec2{f.scale.x * f.localMin.x, f.scale.y * f.localMin.y};
    Vec2 b = f.origin + Vec2{f.scale.x * f.localMax.x, f.scale.y * f.localMax.y};
    // A negative scale swaps the corners; sorting them keeps min below max, which Contains and
    // size() depend on.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

}  // namespace

void UiRect::SetAnchoredPosition(Vec2 p) {
    // The local z is carried over, because the anchored position covers only x and y.
    Vec3 lp = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, lp.z});
}

UiBox UiRect::ParentBox() const {
    Object* p = object().parent();
    return p ? BoxOf(FrameOf(*p)) : UiBox{};
}

UiBox UiRect::Box() const {
    return BoxOf(FrameOf(object()));
}

Vec2 UiRect::PivotPoint() const {
    return FrameOf(object()).origin;
}

UiBox UiRect::LocalRect() const {
    Frame f = FrameOf(object());
    return {f.localMin, f.localMax};
}

Vec2 UiRect::LocalToCanvas(Vec2 local) const {
    Frame f = FrameOf(object());
    return f.origin + Vec2{f.scale.x * local.x, f.scale.y * local.y};
}

Vec2 UiRect::CanvasToLocal(Vec2 canvas) const {
    Frame f = FrameOf(object());
    // A scale near zero cannot be inverted, so it is treated as 1.
    auto safe = [](float s) { return std::fabs(s) > 1e-6f ? s : 1.0f; };
    Vec2 d = canvas - f.origin;
    return {d.x / safe(f.scale.x), d.y / safe(f.scale.y)};
}

UiBox UiRect::RelativeBounds(const UiRect& target) const {
    Frame own = FrameOf(object());
    auto safe = [](float s) { return std::fabs(s) > 1e-6f ? s : 1.0f; };
    auto toLocal = [&](Vec2 c) {
        Vec2 d = c - own.origin;
        return Vec2{d.x / safe(own.scale.x), d.y / safe(own.scale.y)};
    };
    Vec2 lo{0, 0}, hi{0, 0};
    bool any = false;
    auto add = [&](const Object& o) {
        if (!o.GetComponent<UiRect>()) return;
        UiBox b = BoxOf(FrameOf(o));
        // Two opposite corners are enough, since frames carry no rotation. The min and max below
        // also cope with a negative scale on this element.
        for (Vec2 c : {b.min, b.max}) {
            Vec2 p = toLocal(c);
            // The first corner sets both bounds; otherwise the initial (0,0) would be taken in
            // even when the target lies far from it.
            if (!any) {
                lo = hi = p;
                any = true;
            }
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    };
    // The target counts even while hidden; below it only what is shown.
    add(target.object());
    std::vector<const Object*> stack(target.object().children().begin(),
                                     target.object().children().end());
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        // Skipped before its children are pushed, so a hidden object hides its whole branch. An
        // active object without a UiRect adds no box, but its children are still visited.
        if (!o->activeSelf()) continue;
        add(*o);
        for (const Object* ch : o->children()) stack.push_back(ch);
    }
    return {lo, hi};
}

UiCanvas* UiRect::canvas() const {
    return object().GetComponentInParent<UiCanvas>();
}

Vec2 UiRect::ScreenPosition() const {
    UiCanvas* c = canvas();
    return PivotPoint() * (c ? c->scaleFactor() : 1.0f);
}

void UiRect::SetScreenPosition(Vec2 screen) {
    UiCanvas* c = canvas();
    Vec2 target = screen / (c ? c->scaleFactor() : 1.0f);
    Frame f = FrameOf(object());
    Frame p = ParentFrame(object());
    Vec2 d = target - f.origin;
    auto safe = [](float s) { return std::fabs(s) > 1e-6f ? s : 1.0f; };
    // The distance is in canvas units while the anchored position is in the parent's, so the
    // parent's scale is divided out. Being 30 units off under a parent scale of 2 moves the
    // element by 15.
    SetAnchoredPosition(anchoredPosition() + Vec2{d.x / safe(p.scale.x), d.y / safe(p.scale.y)});
}

Vec3 UiRect::WorldPosition(const Camera* cam) const {
    if (!cam) cam = Camera::Main(scene());
    Vec2 s = ScreenPosition();
    // With no camera at all, the screen pixels themselves are returned at depth 0.
    return cam ? cam->ScreenToWorld(s) : Vec3{s.x, s.y, 0};
}

bool UiRect::HitTest(Vec2 screen) const {
    UiCanvas* c = canvas();
    return Box().Contains(screen / (c ? c->scaleFactor() : 1.0f));
}

void UiRect::Read(FieldReader& f) {
    f.Field("anchorMin", anchorMin_);
    f.Field("anchorMax", anchorMax_);
    // Read after anchorMin and anchorMax, so the short form overrides both and gives a single
    // anchor point.
    if (f.Has("anchor")) {
        f.Field("anchor", anchorMin_);
        anchorMax_ = anchorMin_;
    }
    f.Field("pivot", pivot_);
    f.Field("sizeDelta", sizeDelta_);
    // Shares its field with "sizeDelta" and is read later, so it wins when both are given.
    f.Field("size", sizeDelta_);
    // The position is kept in the transform rather than in a field here, so it goes through the
    // setter.
    if (f.Has("anchoredPosition")) {
        Vec2 p;
        f.Field("anchoredPosition", p);
        SetAnchoredPosition(p);
    }
}

JIANGHU_COMPONENT(UiRect);

}  // namespace eng
