/*
 * Turns a line between two ends into a flat strip of quads and sends it to the renderer in one
 * call. The setters and Read only store state. Draw asks Points() for the path each time, so
 * moving objects are followed without any per-frame update. Points() takes its ends either from
 * the two followed objects or from the two fixed points, as follows_ says.
 */
#include "engine/render/line_effect.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/core/fields.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_asset.hpp"
#include "engine/core/time.hpp"

namespace eng {

void LineEffect::SetEnds(Object* from, Object* to, Vec3 fromOffset, Vec3 toOffset) {
    from_ = from;
    to_ = to;
    fromOffset_ = fromOffset;
    toOffset_ = toOffset;
    follows_ = true;
}

void LineEffect::SetPositions(Vec3 from, Vec3 to) {
    fromPoint_ = from;
    toPoint_ = to;
    follows_ = false;
}

void LineEffect::SetSegments(int n, float jitter) {
    segments_ = n < 1 ? 1 : n;
    jitter_ = jitter;
}

void LineEffect::SetSprite(const std::string& name) {
    // Only the name is kept. The lookup result is dropped here, and Draw looks the sprite up again
    // each time.
    if (!name.empty()) SpriteAsset::Get(name, "LineEffect");
    sprite_ = name;
}

std::vector<Vec3> LineEffect::Points() const {
    Vec3 a = fromPoint_, b = toPoint_;
    if (follows_) {
        if (!from_ || !to_) return {};
        a = from_->transform().position() + fromOffset_;
        b = to_->transform().position() + toOffset_;
    }
    // The ends are never displaced; n segments give n + 1 points, with the jitter on the inner
    // ones only.
    std::vector<Vec3> pts{a};
    Vec2 d = (b - a).xy();
    Vec2 n = Vec2{-d.y, d.x}.Normalized();
    auto frame = static_cast<double>(Time::frameCount);
    for (int i = 1; i < segments_; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments_);
        // The offset depends only on frame and index, so repeated calls within a frame agree. At
        // frame 0, point 1 gives s = 0.57 and an offset of about 0.14 × jitter_.
        double s = std::fmod(frame * 0.7548776662 + i * 0.5698402910, 1.0);  // even 2D scatter
        float off = jitter_ * static_cast<float>(s * 2.0 - 1.0);
        pts.push_back(mathf::Lerp(a, b, t) + Vec3{n * off, 0});
    }
    pts.push_back(b);
    return pts;
}

void LineEffect::Draw(Renderer& r, const Camera& cam) const {
    std::vector<Vec3> pts = Points();
    float half = width_ * widthMultiplier_ * 0.5f;
    // A followed end that is gone gives no points, so the line vanishes here.
    if (pts.size() < 2 || half <= 0 || color_.a <= 0) return;
    int tex = sprite_.empty() ? 0 : r.SpriteTexture(SpriteAsset::Get(sprite_));
    std::vector<Vertex> v;
    std::vector<int> idx;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 d = (pts[i + 1] - pts[i]).xy();
        // Every segment has its own normal and thus its own four vertices.
        Vec2 n = Vec2{-d.y, d.x}.Normalized() * half;
        Vec3 n3{n, 0};
        int base = static_cast<int>(v.size());
        // The texture is stretched once over the whole line: with 4 segments, the second quad
        // spans u 0.25 to 0.5.
        float u0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        float u1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
        v.push_back({cam.WorldToPixel(pts[i] - n3), color_, {u0, 1}});
        v.push_back({cam.WorldToPixel(pts[i] + n3), color_, {u0, 0}});
        v.push_back({cam.WorldToPixel(pts[i + 1] + n3), color_, {u1, 0}});
        v.push_back({cam.WorldToPixel(pts[i + 1] - n3), color_, {u1, 1}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    r.DrawGeometry(tex, v, idx);
}

void LineEffect::Read(FieldReader& f) {
    ReadSorting(f);
    // Naming either end switches to following; if the other is still unset, Points() returns
    // nothing.
    if (f.Has("from") || f.Has("to")) {
        f.Field("from", from_);
        f.Field("to", to_);
        follows_ = true;
    }
    f.Field("fromOffset", fromOffset_);
    f.Field("toOffset", toOffset_);
    f.Field("fromPoint", fromPoint_);
    f.Field("toPoint", toPoint_);
    f.Field("width", width_);
    f.Field("widthMultiplier", widthMultiplier_);
    f.Field("color", color_);
    f.Field("segments", segments_, {1, 10000});
    if (segments_ < 1) segments_ = 1;
    f.Field("jitter", jitter_);
    std::string sprite;
    f.Field("sprite", sprite);
    if (!sprite.empty()) {
        if (!SpriteAsset::Exists(sprite)) f.Fail("sprite", "no sprite named '" + sprite + "'");
        sprite_ = sprite;
    }
}

JIANGHU_COMPONENT(LineEffect);

}  // namespace eng
