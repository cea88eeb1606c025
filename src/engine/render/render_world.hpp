#pragma once
// The scene's presentation: the cameras, world graphics and UI canvases that are enabled, and
// the frame draw over them. One per scene (a scene service), made on first use.
#include <unordered_map>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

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
    // Things drawn, in the order they came (which breaks ties in the draw order). A removed
    // one leaves an empty place until the list is tidied, so that coming and going cost the
    // same in a crowd of thousands as in an empty scene.
    template <class T>
    struct Roll {
        std::vector<Handle<T>> items;
        std::unordered_map<const T*, std::size_t> at;  // place in `items` of each present one
        std::size_t holes = 0;
        void Add(T* item);
        void Remove(T* item);
        void Tidy();  // drops the empty places and the gone
        void Clear();
    };
    Roll<Camera> cameras_;
    Roll<WorldGraphic> graphics_;
    Roll<UiCanvas> canvases_;
};

}  // namespace eng
