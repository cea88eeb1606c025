#pragma once
// UI tests: a canvas whose units are the test surface's pixels.
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "render_fixture.hpp"

namespace testing_support {

class UiTest : public RenderTest {
  protected:
    UiTest() {
        canvasObject = scene.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<eng::UiCanvas>();
        canvas->SetReferenceResolution({kWidth, kHeight});
    }
    // An element of `size` whose centre is at `centre` (canvas units from the bottom-left).
    eng::Object* Element(const char* name, eng::Vec2 centre, eng::Vec2 size,
                         eng::Object* parent = nullptr) {
        eng::Object* o = scene.CreateObject(name, parent ? parent : canvasObject);
        auto& r = o->AddComponent<eng::UiRect>();
        r.SetAnchor({0, 0});
        r.SetSize(size);
        r.SetAnchoredPosition(centre);
        return o;
    }
    // One frame with input: queued events apply, then the frame steps.
    void InputFrame() {
        eng::Input::NewFrame();
        Frames(1);
    }
    eng::Object* canvasObject = nullptr;
    eng::UiCanvas* canvas = nullptr;
};

}  // namespace testing_support
