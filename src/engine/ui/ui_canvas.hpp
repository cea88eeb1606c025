#pragma once
// The root of a screen-space UI: it scales its reference resolution to the screen (matching
// height), lays out its layout groups, and draws its elements in hierarchy order (later
// children over earlier ones). A canvas below another canvas draws on its own.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {

class Renderer;

class UiCanvas : public Component {
  public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r) { reference_ = r; }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas size in canvas units.
    Vec2 size() const;
    UiBox Box() const { return {{0, 0}, size()}; }
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }

    // Runs the layout groups below the canvas (parents before children).
    void UpdateLayout();
    // The objects drawn by this canvas, in draw order (back to front), active ones only.
    std::vector<Object*> DrawOrder() const;
    void Draw(Renderer& r);

    void Read(FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    int sortingOrder_ = 0;
    Vec2 reference_{1280, 720};
};

}  // namespace eng
