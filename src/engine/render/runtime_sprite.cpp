#include "engine/render/runtime_sprite.hpp"

#include <map>
#include <memory>
#include <stdexcept>

#include "engine/render/renderer.hpp"
#include "engine/render/sprite_asset.hpp"

namespace eng {

namespace {

std::map<std::string, std::unique_ptr<SpriteAsset>, std::less<>>& Sprites() {
    static std::map<std::string, std::unique_ptr<SpriteAsset>, std::less<>> sprites;
    return sprites;
}

// Differs for every painting, so renderers that cached a texture by name see the change even
// when a name is removed and painted anew.
std::uint64_t g_revision = 0;

}  // namespace

const SpriteAsset& RuntimeSprite::Create(std::string_view name, Image pixels, Vec2 pivot) {
    if (name.empty()) throw std::invalid_argument("a run-time sprite needs a name");
    if (pixels.empty() ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) *
                                  static_cast<std::size_t>(pixels.height) * 4)
        throw std::invalid_argument("run-time sprite '" + std::string(name) + "' has no pixels");
    auto& sprites = Sprites();
    auto it = sprites.find(name);
    if (it == sprites.end())
        it = sprites.emplace(std::string(name), std::make_unique<SpriteAsset>()).first;
    // The record stays where it is: whoever holds it sees the new pixels.
    SpriteAsset& s = *it->second;
    s.name = std::string(name);
    s.path.clear();
    s.pixelWidth = pixels.width;
    s.pixelHeight = pixels.height;
    s.pivot = pivot;
    s.borderLeft = s.borderBottom = s.borderRight = s.borderTop = 0;
    s.pixels = std::make_shared<const Image>(std::move(pixels));
    s.revision = ++g_revision;
    return s;
}

const SpriteAsset* RuntimeSprite::Find(std::string_view name) {
    auto& sprites = Sprites();
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second.get();
}

void RuntimeSprite::Remove(std::string_view name) {
    auto& sprites = Sprites();
    if (auto it = sprites.find(name); it != sprites.end()) sprites.erase(it);
}

void RuntimeSprite::Clear() {
    Sprites().clear();
}

}  // namespace eng
