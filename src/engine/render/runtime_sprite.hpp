#pragma once
// Pictures painted while the game runs (a gradient sky, say): RGBA pixels kept in memory under
// a name. SpriteAsset::Get finds them by that name before the sprite files, so images and
// sprite renderers show them like any other sprite. Painting a name again replaces its pixels,
// and renderers upload the new ones at the next draw.
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace eng {

struct Image;
struct SpriteAsset;

class RuntimeSprite {
  public:
    // Makes (or repaints) the sprite `name` from the whole of `pixels` (rows from the top),
    // pivot in 0..1 of its size. An empty picture or name is an error (std::invalid_argument).
    static const SpriteAsset& Create(std::string_view name, Image pixels,
                                     Vec2 pivot = {0.5f, 0.5f});
    // The run-time sprite of that name, or none.
    static const SpriteAsset* Find(std::string_view name);
    static void Remove(std::string_view name);
    static void Clear();
};

}  // namespace eng
