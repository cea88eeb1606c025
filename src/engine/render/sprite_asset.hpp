#pragma once
// Sprite pictures: SVG files under assets/sprites/. Their size comes from the file's width and
// height (or its viewBox), so bounds are known without a window. An optional
// data-border="left bottom right top" attribute on the <svg> element gives the slice borders
// in pixels for sliced drawing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace eng {

struct Image;

// Picture pixels per world unit: a 100-pixel-wide picture is one world unit wide.
constexpr float kPixelsPerUnit = 100.0f;

struct SpriteAsset {
    std::string name;
    std::filesystem::path path;
    int pixelWidth = 0, pixelHeight = 0;
    Vec2 pivot{0.5f, 0.5f};
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;  // pixels
    // A picture painted at run time (RuntimeSprite) holds its pixels here and has no file; its
    // revision moves on with every repaint.
    std::shared_ptr<const Image> pixels;
    std::uint64_t revision = 0;

    Vec2 PixelSize() const {
        return {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
    }
    Vec2 WorldSize() const { return PixelSize() / kPixelsPerUnit; }
    // Rasterises the picture at `w`×`h` pixels (the file size when 0); false when it fails.
    bool Rasterise(Image& out, int w = 0, int h = 0) const;

    // The named sprite, parsed once; throws AssetError naming it when there is no such file.
    static const SpriteAsset& Get(std::string_view name, std::string_view askedBy = "");
    static bool Exists(std::string_view name);
    // Reads the size and borders from SVG text (tests; `source` names it in errors).
    static SpriteAsset Parse(std::string_view svgText, std::string_view source);
    static void ClearCache();
};

}  // namespace eng
