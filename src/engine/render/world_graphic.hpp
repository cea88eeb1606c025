#pragma once
// Something drawn in the world through the main camera: sprites, particles, line effects.
// The world draw sorts them by sorting layer, then sorting order, then depth z (a smaller z is
// in front, so it is drawn later); equal keys keep their enabling order.
#include <string_view>

#include "engine/core/object.hpp"

namespace eng {

class Renderer;
class Camera;

// Sorting layers by name, back to front: Background -2, Ground -1, Default 0, Unit 1,
// Effect 2, Foreground 3, Top 4. A template may give the name or the number.
struct SortingLayers {
    static int FromName(std::string_view name);  // throws AssetError for an unknown name
};

class WorldGraphic : public Component {
  public:
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    int sortingOrder() const { return sortingOrder_; }
    // The depth used for sorting: the world z of the object.
    float depth() const { return transform().position().z; }

    virtual void Draw(Renderer& r, const Camera& cam) const = 0;

    // These register with the scene's world draw: a kind that overrides them calls them too.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // Reads "sortingLayer" (a name or a number) and "sortingOrder".
    void ReadSorting(FieldReader& f);

  private:
    int sortingLayer_ = 0, sortingOrder_ = 0;
};

}  // namespace eng
