#pragma once
// Pointer and touch presses on the UI canvases of a scene, delivered before the frame's updates
// (a scene service, made with the first canvas).
#include <map>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {

class UiPointerTarget;

class UiEventSystem : public SceneService {
  public:
    static UiEventSystem& Of(Scene& scene);
    explicit UiEventSystem(Scene& scene) : scene_(scene) {}

    // The topmost UI object under a screen point that blocks the pointer, or none.
    Object* HitTest(Vec2 screen) const;
    // The pointer target that a press at this point would reach, or none.
    UiPointerTarget* TargetAt(Vec2 screen) const;
    // Whether a pointer is over (or pressing) the UI: world clicks under it are ignored.
    bool IsPointerOverUi(Vec2 screen) const { return HitTest(screen) != nullptr; }

    void BeforeUpdate() override;
    void OnClear() override { presses_.clear(); }

  private:
    struct Press {
        Handle<UiPointerTarget> target;
        Vec2 start;
    };
    void Down(int id, Vec2 p);
    void Move(int id, Vec2 p);
    void Up(int id, Vec2 p);
    Scene& scene_;
    std::map<int, Press> presses_;
};

}  // namespace eng
