/*
 * Draws a sprite as textured quads: one plain quad, nine slices or repeated tiles. Draw resolves
 * the sprite's name to its asset, works out size and pivot, and lets QuadBuilder turn local
 * corners into pixel vertices for the renderer; a flash sends the same geometry a second time. The
 * asset is looked up by name at each use, so no pointer to it is held between calls. Size, pivot
 * and bounds come from the same rules as the drawing, which keeps them in step with what appears.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/core/fields.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_asset.hpp"

namespace eng {

namespace {

// Builds quads in the sprite's local space (world units, y up) and maps them to pixels. The
// vertex and index lists are kept from draw to draw (a frame draws hundreds of sprites).
struct QuadBuilder {
    Transform::PointMap toWorld;
    Camera::PixelMap toPixel;
    bool flipX, flipY;
    Color color;
    // These refer to lists shared by the whole thread, so only one builder may be in use at a
    // time: constructing a second one clears the quads of the first.
    std::vector<Vertex>& v;
    std::vector<int>& idx;

    QuadBuilder(const Transform& tf, const Camera& cam, bool fx, bool fy, Color c)
        : toWorld(tf), toPixel(cam.PixelMapping()), flipX(fx), flipY(fy), color(c),
          v(Scratch().v), idx(Scratch().idx) {
        v.clear();
        idx.clear();
    }

    // uv in picture space with v = 0 at the top.
    void Add(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        auto corner = [&](float x, float y, float u, float vv) {
            // Flipping mirrors about the local origin, which is the pivot and not the picture's
            // centre. With the pivot at the left edge, a quad from 0 to 1 lands on -1 to 0.
            Vec3 local{flipX ? -x : x, flipY ? -y : y, 0};
            Vertex out;
            out.pos = toPixel(toWorld(local));
            out.color = color;
            out.uv = {u, vv};
            return out;
        };
        int base = static_cast<int>(v.size());
        v.push_back(corner(x0, y0, u0, v1));  // bottom-left (picture bottom is v1)
        v.push_back(corner(x0, y1, u0, v0));
        v.push_back(corner(x1, y1, u1, v0));
        v.push_back(corner(x1, y0, u1, v1));
        // Two triangles share the diagonal. `base` shifts them to this quad's corners, so the
        // second quad adds 4, 5, 6, 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }

  private:
    struct Lists {
        std::vector<Vertex> v;
        std::vector<int> idx;
    };
    static Lists& Scratch() {
        thread_local Lists lists;
        return lists;
    }
};

}  // namespace

void SpriteRenderer::SetSprite(const std::string& name) {
    // An unknown name throws before the assignment, so the previous sprite stays.
    if (!name.empty()) SpriteAsset::Get(name, "SpriteRenderer");
    sprite_ = name;
}

const SpriteAsset* SpriteRenderer::asset() const {
    if (sprite_.empty()) return nullptr;
    return &SpriteAsset::Get(sprite_);
}

Vec2 SpriteRenderer::size() const {
    // A size set in Simple mode is remembered but has no effect until the mode changes.
    if (drawMode_ != DrawMode::Simple && hasSize_) return size_;
    return SizeOf(asset());
}

Vec2 SpriteRenderer::pivot() const {
    if (hasPivot_) return pivot_;
    return PivotOf(asset());
}

Vec2 SpriteRenderer::SizeOf(const SpriteAsset* a) const {
    if (drawMode_ != DrawMode::Simple && hasSize_) return size_;
    return a ? a->WorldSize() : Vec2{};
}

Vec2 SpriteRenderer::PivotOf(const SpriteAsset* a) const {
    if (hasPivot_) return pivot_;
    return a ? a->pivot : pivot_;
}

Vec2 SpriteRenderer::BoundsSize() const {
    Vec2 s = size();
    Vec3 scale = transform().lossyScale();
    return {s.x * std::fabs(scale.x), s.y * std::fabs(scale.y)};
}

Vec3 SpriteRenderer::BoundsCenter() const {
    Vec2 s = size(), p = pivot();
    // The rectangle runs from -p·s to (1-p)·s, which puts its centre at (0.5-p)·s: size 2×1 with
    // pivot (0,0) gives (1, 0.5). The flips then negate it, matching the mirroring in QuadBuilder.
    Vec3 local{(0.5f - p.x) * s.x, (0.5f - p.y) * s.y, 0};
    if (flipX_) local.x = -local.x;
    if (flipY_) local.y = -local.y;
    return transform().TransformPoint(local);
}

float SpriteRenderer::GetMaterialFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

Color SpriteRenderer::GetMaterialColor(const std::string& name, Color fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

void SpriteRenderer::Read(FieldReader& f) {
    std::string sprite;
    f.Field("sprite", sprite);
    // An empty name leaves the present sprite in place.
    if (!sprite.empty()) {
        if (!SpriteAsset::Exists(sprite)) f.Fail("sprite", "no sprite named '" + sprite + "'");
        sprite_ = sprite;
    }
    f.Field("color", color_);
    f.Field("flipX", flipX_);
    f.Field("flipY", flipY_);
    ReadSorting(f);
    if (f.Has("drawMode")) {
        const Data& d = f.Raw("drawMode");
        if (d.IsString()) {
            const std::string& m = d.AsString();
            if (m == "Simple")
                drawMode_ = DrawMode::Simple;
            else if (m == "Sliced")
                drawMode_ = DrawMode::Sliced;
            else if (m == "Tiled")
                drawMode_ = DrawMode::Tiled;
            else
                f.Fail("drawMode", "expected Simple, Sliced or Tiled");
        } else {
            // Numbers follow the order of the enumerators (0 Simple, 1 Sliced, 2 Tiled), so
            // reordering DrawMode would change the meaning of stored data.
            drawMode_ = static_cast<DrawMode>(static_cast<int>(f.Number("drawMode", d, {0, 2})));
        }
    }
    if (f.Has("size")) {
        f.Field("size", size_);
        hasSize_ = true;
    }
    if (f.Has("pivot")) {
        f.Field("pivot", pivot_);
        hasPivot_ = true;
    }
    float flash = 0;
    if (f.Has(kFlash)) {
        f.Field(kFlash, flash);
        floats_[kFlash] = flash;
    }
}

void SpriteRenderer::Draw(Renderer& r, const Camera& cam) const {
    const SpriteAsset* a = asset();
    if (!a) return;
    Color tint = GetMaterialColor(kTint);
    Color c{color_.r * tint.r, color_.g * tint.g, color_.b * tint.b, color_.a * tint.a};
    // The flash is scaled by this alpha too, so a fully transparent sprite has nothing left to
    // draw.
    if (c.a <= 0) return;
    Vec2 s = SizeOf(a), p = PivotOf(a);
    // Places the pivot at the local origin: size 2×1 with pivot (0.5, 0) spans x -1 to 1 and y 0
    // to 1.
    float x0 = -p.x * s.x, y0 = -p.y * s.y, x1 = x0 + s.x, y1 = y0 + s.y;
    QuadBuilder q(transform(), cam, flipX_, flipY_, c);
    Vec2 pic = a->WorldSize();
    if (drawMode_ == DrawMode::Sliced && pic.x > 0 && pic.y > 0) {
        // Borders keep their picture size; the middle stretches.
        float bl = a->borderLeft / kPixelsPerUnit, br = a->borderRight / kPixelsPerUnit;
        float bb = a->borderBottom / kPixelsPerUnit, bt = a->borderTop / kPixelsPerUnit;
        // Shrinks the borders when both do not fit: two of 0.3 in a width of 0.3 give 0.5, so each
        // becomes 0.15 and the middle vanishes. The tiny floor avoids dividing by zero when there
        // are no borders.
        float kx = std::min(1.0f, s.x / std::max(bl + br, 1e-6f));
        float ky = std::min(1.0f, s.y / std::max(bb + bt, 1e-6f));
        bl *= kx, br *= kx, bb *= ky, bt *= ky;
        float xs[4] = {x0, x0 + bl, x1 - br, x1};
        float ys[4] = {y0, y0 + bb, y1 - bt, y1};
        // Texture cuts use the unshrunk borders, so a squeezed border still shows its whole part
        // of the picture.
        float us[4] = {0, a->borderLeft / a->PixelSize().x, 1 - a->borderRight / a->PixelSize().x,
                       1};
        // Picture v runs from the top: the bottom row is v = 1.
        float vs[4] = {1, 1 - a->borderBottom / a->PixelSize().y, a->borderTop / a->PixelSize().y,
                       0};
        // Slices without width or height are skipped; a picture without borders yields just the
        // middle one. v falls as y rises, hence vs[j + 1] as the top value.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    q.Add(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j]);
    } else if (drawMode_ == DrawMode::Tiled && pic.x > 0 && pic.y > 0) {
        // Whole pictures repeat from the bottom-left; the last row and column are cut.
        int nx = std::min(256, static_cast<int>(std::ceil(s.x / pic.x - 1e-4f)));
        int ny = std::min(256, static_cast<int>(std::ceil(s.y / pic.y - 1e-4f)));
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                float tx0 = x0 + static_cast<float>(i) * pic.x,
                      ty0 = y0 + static_cast<float>(j) * pic.y;
                float tx1 = std::min(tx0 + pic.x, x1), ty1 = std::min(ty0 + pic.y, y1);
                // A tile cut to half its width ends at u = 0.5. A cut in height removes the
                // picture's top, so v starts at vTop and still ends at 1.
                float u1 = (tx1 - tx0) / pic.x, vTop = 1 - (ty1 - ty0) / pic.y;
                q.Add(tx0, ty0, tx1, ty1, 0, vTop, u1, 1);
            }
    } else {
        q.Add(x0, y0, x1, y1, 0, 0, 1, 1);
    }
    int tex = r.SpriteTexture(*a);
    r.DrawGeometry(tex, q.v, q.idx);
    float flash = GetMaterialFloat(kFlash);
    // Only the vertex colours change for this second pass. The strength is capped at 1 and scaled
    // by the sprite's alpha: a flash of 2 at alpha 0.5 adds white at 0.5.
    if (flash > 0) {
        // The hit flash: white added over the picture's own shape.
        for (Vertex& v : q.v) v.color = {1, 1, 1, std::min(1.0f, flash) * c.a};
        r.DrawGeometry(tex, q.v, q.idx, BlendMode::Add);
    }
}

JIANGHU_COMPONENT(SpriteRenderer);

}  // namespace eng
