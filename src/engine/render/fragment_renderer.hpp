#pragma once
// A piece of a broken picture drawn in the world: a polygon of the source sprite's texture.
//
// The polygon lies in the piece's own object space; each vertex carries the uv of the point of
// the picture it was cut from, so the pieces laid side by side draw the picture again. A piece
// takes the picture's sprite, colour and sorting (see Fracture, which builds them).
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/world_graphic.hpp"

namespace eng {

class SpriteRenderer;

class FragmentRenderer : public WorldGraphic {
  public:
    // The uv (v = 0 at the top of the picture) of a point in the source object's space, as the
    // sprite draws it: its draw size, pivot and flips.
    static Vec2 PictureUv(const SpriteRenderer& source, Vec2 point);

    // Takes the look of `source` and the outline `points` (this object's space); `offset` is
    // where this object's origin lies in the source object's space, so point + offset is the
    // point of the picture each vertex shows.
    void TakeFrom(const SpriteRenderer& source, std::vector<Vec2> points, Vec2 offset);

    const std::string& spriteName() const { return sprite_; }
    void SetColor(Color c) { color_ = c; }
    Color color() const { return color_; }
    const std::vector<Vec2>& points() const { return points_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    // Triangles a draw sends (none without a sprite or with no alpha).
    int triangles() const { return static_cast<int>(indices_.size() / 3); }

    void Draw(Renderer& r, const Camera& cam) const override;

  private:
    std::string sprite_;
    Color color_ = Color::White();
    std::vector<Vec2> points_, uvs_;
    std::vector<int> indices_;
};

}  // namespace eng
