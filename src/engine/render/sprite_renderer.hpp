#pragma once
// A sprite drawn in the world: an SVG picture from assets/sprites/, tinted, flipped, sorted.
//
// Draw order: sorting layer, then sorting order, then depth z (smaller z in front, drawn
// later). Bounds come from the SVG file itself, so they are known headless.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/world_graphic.hpp"

namespace eng {

class Renderer;
class Camera;
struct SpriteAsset;

class SpriteRenderer : public WorldGraphic {
  public:
    enum class DrawMode { Simple, Sliced, Tiled };
    // Per-instance material values the sprite draw understands.
    static constexpr const char* kFlash = "flash";  // 0..1: blend towards white
    static constexpr const char* kTint = "tint";    // a colour multiplied in (SetMaterialColor)

    void SetSprite(const std::string& name);  // empty: nothing drawn; unknown: AssetError
    const std::string& spriteName() const { return sprite_; }
    bool HasSprite() const { return !sprite_.empty(); }

    void SetColor(Color c) { color_ = c; }
    Color color() const { return color_; }
    void SetAlpha(float a) { color_.a = a; }
    float alpha() const { return color_.a; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipX() const { return flipX_; }
    void SetFlipY(bool f) { flipY_ = f; }
    bool flipY() const { return flipY_; }
    // Same as the component's enabled flag.
    void SetVisible(bool v) { SetEnabled(v); }
    bool visible() const { return enabled(); }

    // Sorting (from WorldGraphic): SetSortingLayer(int), sortingLayer(), SetSortingOrder(int),
    // sortingOrder(), depth().

    // Sliced and tiled sprites are drawn at `size` (world units) instead of the picture's size.
    void SetDrawMode(DrawMode m) { drawMode_ = m; }
    DrawMode drawMode() const { return drawMode_; }
    void SetSize(Vec2 size) {
        size_ = size;
        hasSize_ = true;
    }
    Vec2 size() const;  // the draw size before the transform's scale
    // Pivot in the picture, (0,0) bottom-left to (1,1) top-right; default from the file (centre).
    void SetPivot(Vec2 p) {
        pivot_ = p;
        hasPivot_ = true;
    }
    Vec2 pivot() const;

    // The drawn size in world units: draw size × |lossy scale|; zero without a sprite.
    Vec2 BoundsSize() const;
    // The centre of the drawn rectangle in world space.
    Vec3 BoundsCenter() const;

    void SetMaterialFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetMaterialFloat(const std::string& name, float fallback = 0) const;
    void SetMaterialColor(const std::string& name, Color c) { colors_[name] = c; }
    Color GetMaterialColor(const std::string& name, Color fallback = Color::White()) const;

    void Read(FieldReader& f) override;
    // Draws into `r` as seen by `cam` (called by the world draw).
    void Draw(Renderer& r, const Camera& cam) const override;

  private:
    const SpriteAsset* asset() const;
    // size() and pivot() for the asset in hand (a draw looks it up once).
    Vec2 SizeOf(const SpriteAsset* a) const;
    Vec2 PivotOf(const SpriteAsset* a) const;
    std::string sprite_;
    Color color_ = Color::White();
    bool flipX_ = false, flipY_ = false;
    DrawMode drawMode_ = DrawMode::Simple;
    Vec2 size_{};
    bool hasSize_ = false;
    Vec2 pivot_{0.5f, 0.5f};
    bool hasPivot_ = false;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

}  // namespace eng
