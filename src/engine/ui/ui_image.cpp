/*
 * Turns the element's box and the fill settings into quads or a triangle fan. OnPopulateMesh picks
 * the shape: Sliced emits up to nine quads, Radial a fan around the centre, and the other visible
 * cases a single quad. Draw resolves the sprite to a texture and passes it to DrawMesh. Changes go
 * through the setters or Read, which mark the graphic dirty so that the mesh is built again.
 */
#include "engine/ui/ui_image.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_asset.hpp"

namespace eng {

namespace {

// uv of a canvas point inside the box (picture v runs from the top).
Vec2 UvOf(Vec2 p, const UiBox& box) {
    // A box without width or height gives 0 for that coordinate instead of dividing by zero. In a
    // box from (0,0) to (100,50) the point (25,50) gives uv (0.25, 0).
    Vec2 s = box.size();
    return {s.x > 0 ? (p.x - box.min.x) / s.x : 0, s.y > 0 ? 1 - (p.y - box.min.y) / s.y : 0};
}

// The field may hold a number or one of the names. The position in `names` is cast straight to E,
// so the list must follow the order of the enumerators. An absent field leaves `e` unchanged.
template <class E>
void ReadEnum(FieldReader& f, const char* name, E& e, std::initializer_list<const char*> names) {
    if (!f.Has(name)) return;
    const Data& d = f.Raw(name);
    if (!d.IsString()) {
        e = static_cast<E>(
            static_cast<int>(f.Number(name, d, {0, static_cast<double>(names.size() - 1)})));
        return;
    }
    int i = 0;
    for (const char* n : names) {
        if (d.AsString() == n) {
            e = static_cast<E>(i);
            return;
        }
        ++i;
    }
    f.Fail(name, "unknown value '" + d.AsString() + "'");
}

}  // namespace

void UiImage::SetSprite(const std::string& name) {
    // The result is dropped: the lookup is there to raise the error for an unknown name before
    // sprite_ changes.
    if (!name.empty()) SpriteAsset::Get(name, "UiImage");
    sprite_ = name;
    SetDirty();
}

void UiImage::SetFillAmount(float a) {
    // Clamping comes before the comparison, so setting 1.5 on a full image compares 1 with 1 and
    // causes no rebuild.
    a = mathf::Clamp01(a);
    if (a != fillAmount_) SetDirty();
    fillAmount_ = a;
}

void UiImage::OnPopulateMesh(UiMeshData& mesh, const UiBox& box) {
    // Without a sprite there are no borders to read, so a sliced plain colour falls through to the
    // single quad.
    if (type_ == Type::Sliced && !sprite_.empty()) {
        Sliced(mesh, box);
        return;
    }
    // A full fill needs no cutting whatever the method, so Radial only runs with an amount
    // strictly between 0 and 1.
    if (type_ != Type::Filled || fillAmount_ >= 1) {
        mesh.AddQuad(box.min, box.max, color_);
        return;
    }
    if (fillAmount_ <= 0) return;
    if (fillMethod_ == FillMethod::Radial360) {
        Radial(mesh, box);
        return;
    }
    UiBox part = box;
    Vec2 s = box.size();
    if (fillMethod_ == FillMethod::Horizontal) {
        // Origin 1 keeps the far edge fixed; other values fill from the near one. For x from 0 to
        // 200 and amount 0.25, origin 1 gives 150..200 and origin 0 gives 0..50.
        if (fillOrigin_ == 1)
            part.min.x = box.max.x - s.x * fillAmount_;
        else
            part.max.x = box.min.x + s.x * fillAmount_;
    } else {
        if (fillOrigin_ == 1)
            part.min.y = box.max.y - s.y * fillAmount_;
        else
            part.max.y = box.min.y + s.y * fillAmount_;
    }
    // The uvs are measured against the whole box, so a partial fill crops the picture rather than
    // squeezing it. The pair is the top-left and then the bottom-right corner.
    Vec2 uvA = UvOf({part.min.x, part.max.y}, box), uvB = UvOf({part.max.x, part.min.y}, box);
    mesh.AddQuad(part.min, part.max, color_, uvA, uvB);
}

void UiImage::Sliced(UiMeshData& mesh, const UiBox& box) const {
    const SpriteAsset& a = SpriteAsset::Get(sprite_);
    Vec2 px = a.PixelSize();
    Vec2 s = box.size();
    // Borders are in picture pixels, one canvas unit each; they shrink when the box is smaller.
    float kx = std::min(1.0f, s.x / std::max(a.borderLeft + a.borderRight, 1e-6f));
    // The 1e-6 floor avoids a division by zero when the sprite has no borders. With borders of 20
    // and 20 in a box 30 high, ky is 0.75 and each border takes 15.
    float ky = std::min(1.0f, s.y / std::max(a.borderBottom + a.borderTop, 1e-6f));
    float xs[4] = {box.min.x, box.min.x + a.borderLeft * kx, box.max.x - a.borderRight * kx,
                   box.max.x};
    float ys[4] = {box.min.y, box.min.y + a.borderBottom * ky, box.max.y - a.borderTop * ky,
                   box.max.y};
    float us[4] = {0, a.borderLeft / px.x, 1 - a.borderRight / px.x, 1};
    // ys climbs from the bottom while v runs from the top, hence 1 down to 0. The uvs use the
    // unshrunk borders, so a shrunken border still shows its whole strip.
    float vs[4] = {1, 1 - a.borderBottom / px.y, a.borderTop / px.y, 0};
    // Rows and columns that have collapsed to nothing are skipped, for example the middle when the
    // borders fill the box.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, color_, {us[i], vs[j + 1]},
                             {us[i + 1], vs[j]});
}

void UiImage::Radial(UiMeshData& mesh, const UiBox& box) const {
    // A fan from the centre to the box's edge. Breaking the sweep at the corners keeps every
    // triangle's outer edge on one side of the box, so the fan covers exactly the filled part.
    static constexpr float kOrigin[4] = {-90, 0, 90, 180};  // Bottom, Right, Top, Left
    // The origin is stored unchecked by SetFillOrigin, so it is clamped here to stay inside the
    // table.
    float start = kOrigin[std::clamp(fillOrigin_, 0, 3)];
    float sweep = 360.0f * fillAmount_;
    float dir = clockwise_ ? -1.0f : 1.0f;
    Vec2 c = box.center();
    Vec2 half = box.size() * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    std::vector<float> ts{0, sweep};
    float cornerAngles[4] = {std::atan2(half.y, half.x) * mathf::kRad2Deg,
                             std::atan2(half.y, -half.x) * mathf::kRad2Deg,
                             std::atan2(-half.y, -half.x) * mathf::kRad2Deg,
                             std::atan2(-half.y, half.x) * mathf::kRad2Deg};
    for (float phi : cornerAngles) {
        // How far the sweep turns before it meets this corner; adding 720 keeps the fmod argument
        // positive. In a square filled clockwise from the bottom, the corner at -135 gives 45 +
        // 720, which wraps to 45.
        float t = std::fmod(dir * (phi - start) + 720.0f, 360.0f);
        // The strict bounds leave out a corner that coincides with either end of the sweep, which
        // would add an empty triangle.
        if (t > 0 && t < sweep) ts.push_back(t);
    }
    // The corners were tested in a fixed order, but the fan must join neighbours along the sweep.
    std::sort(ts.begin(), ts.end());
    // Stretches the ray until it meets the nearer pair of sides. A ray parallel to one pair gets a
    // huge distance for it, so the other pair decides.
    auto edge = [&](float t) {
        float a = (start + dir * t) * mathf::kDeg2Rad;
        Vec2 d{std::cos(a), std::sin(a)};
        float kx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
        float ky = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
        return c + d * std::min(kx, ky);
    };
    int centre = mesh.AddVertex({c, color_, UvOf(c, box)});
    // The first edge point has no predecessor and only opens the fan, so three points make two
    // triangles.
    int prev = -1;
    for (float t : ts) {
        Vec2 p = edge(t);
        int i = mesh.AddVertex({p, color_, UvOf(p, box)});
        if (prev >= 0) mesh.AddTriangle(centre, prev, i);
        prev = i;
    }
}

void UiImage::Draw(Renderer& r, float canvasScale, Color inherited) {
    int tex = sprite_.empty() ? 0 : r.SpriteTexture(SpriteAsset::Get(sprite_));
    DrawMesh(r, canvasScale, tex, inherited);
}

void UiImage::Read(FieldReader& f) {
    UiGraphic::Read(f);
    if (std::string sprite = ReadSprite(f); !sprite.empty()) sprite_ = sprite;
    // "type" names the component kind in a template, so the image's own type goes by another.
    ReadEnum(f, "imageType", type_, {"Simple", "Sliced", "Filled"});
    ReadEnum(f, "fillMethod", fillMethod_, {"Horizontal", "Vertical", "Radial360"});
    // Read into a local so that fillAmount_ itself receives only a clamped value.
    float amount = fillAmount_;
    f.Field("fillAmount", amount);
    fillAmount_ = mathf::Clamp01(amount);
    f.Field("fillOrigin", fillOrigin_);
    f.Field("fillClockwise", clockwise_);
    SetDirty();
}

JIANGHU_COMPONENT(UiImage);

}  // namespace eng
