#pragma once
// The scene's presentation: the cameras, world graphics and UI canvases that are enabled, and
// the frame draw over them. One per scene (a scene service), made on first use.
#include <vector>

#include "engine/lifetime.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace eng {

class Renderer;
class Camera;
class WorldGraphic;
class UiCanvas;

class RenderWorld : public SceneService {
  public:
    static RenderWorld& Of(Scene& scene);
    static RenderWorld* Find(const Scene& scene);

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(WorldGraphic* g);
    void Remove(WorldGraphic* g);
    void Add(UiCanvas* c);
    void Remove(UiCanvas* c);

    Camera* MainCamera() const;
    // The enabled world graphics in draw order.
    std::vector<WorldGraphic*> SortedGraphics() const;
    // The enabled canvases, back to front.
    std::vector<UiCanvas*> SortedCanvases() const;

    // Clears to the main camera's background, draws the world and then the canvases, and writes
    // the screen captures asked for this frame. The caller presents.
    void Draw(Renderer& r);

    void OnClear() override;

  private:
    template <class T>
    static void Prune(std::vector<Handle<T>>& list);
    std::vector<Handle<Camera>> cameras_;
    std::vector<Handle<WorldGraphic>> graphics_;
    std::vector<Handle<UiCanvas>> canvases_;
};

}  // namespace eng
