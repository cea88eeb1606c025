#pragma once
// The rectangle of a UI element on its canvas.
//
// Canvas space is in canvas units with the origin at the bottom-left of the canvas and y up.
// Anchors (0..1 of the parent rectangle) give the anchor rectangle; the element's size is the
// anchor rectangle's size plus `sizeDelta`; its pivot sits at the pivot-weighted point of the
// anchor rectangle plus the anchored position. The anchored position is the transform's local
// x and y, so position tweens move UI elements; the transform's local scale scales the element
// about its pivot.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {

class UiCanvas;
class Camera;

struct UiBox {
    Vec2 min, max;  // canvas units
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class UiRect : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetAnchor(Vec2 a) { anchorMin_ = anchorMax_ = a; }
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }
    // With equal anchors the size delta is the size.
    void SetSize(Vec2 s) { sizeDelta_ = s; }
    Vec2 anchoredPosition() const { return transform().localPosition().xy(); }
    void SetAnchoredPosition(Vec2 p);

    // The parent's rectangle (or the canvas) in canvas units, before this element's scale.
    UiBox ParentBox() const;
    // This element's rectangle in canvas units, with its own and its parents' scale.
    UiBox Box() const;
    Vec2 size() const { return Box().size(); }
    // The pivot point in canvas units.
    Vec2 PivotPoint() const;

    // Local space: the pivot is the origin and units are this element's own, before its and its
    // parents' scale (custom meshes are laid out in it).
    // The rectangle in local space.
    UiBox LocalRect() const;
    Vec2 LocalToCanvas(Vec2 local) const;
    Vec2 CanvasToLocal(Vec2 canvas) const;
    // The axis-aligned box, in this element's local space, that encloses the rectangle of
    // `target` and those of all its active descendants that are UI elements.
    UiBox RelativeBounds(const UiRect& target) const;

    // The canvas this element is drawn on (the nearest one above it), or none.
    UiCanvas* canvas() const;
    // The pivot in screen pixels (origin bottom-left, y up), and back: moves the element so that
    // its pivot lands on that screen point.
    Vec2 ScreenPosition() const;
    void SetScreenPosition(Vec2 screen);
    // The pivot as a world point seen through `cam` (the main camera when null), depth 0.
    Vec3 WorldPosition(const Camera* cam = nullptr) const;
    // Whether a screen point falls inside the rectangle.
    bool HitTest(Vec2 screen) const;

    void Read(FieldReader& f) override;

  private:
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace eng
