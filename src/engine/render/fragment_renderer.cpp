/*
 * Draws a polygon cut from a sprite's picture as textured triangles. TakeFrom copies the source's
 * look and works out uvs and triangle indices once; Draw then only maps the points to pixels and
 * submits them. points_ and uvs_ run in parallel and indices_ refers to both, so the three must be
 * rebuilt together.
 */
#include "engine/render/fragment_renderer.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_asset.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace eng {

namespace {

// Twice the signed area of triangle o, a, b: positive when it turns counter-clockwise with y up,
// zero when the points are in line.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Triangles of a simple polygon: a fan when it is convex, else its ears clipped one by one
// (a piece cut from a concave outline may be concave itself).
std::vector<int> Triangulate(const std::vector<Vec2>& p) {
    std::vector<int> out;
    const int n = static_cast<int>(p.size());
    if (n < 3) return out;
    double twice = 0;
    for (int i = 0; i < n; ++i) twice += Cross({}, p[i], p[(i + 1) % n]);
    // The sign of the summed area gives the outline's winding; multiplying by it lets the tests
    // below treat both windings as counter-clockwise.
    const float turn = twice >= 0 ? 1.0f : -1.0f;
    bool convex = true;
    for (int i = 0; i < n && convex; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) * turn < -1e-9f) convex = false;
    auto fan = [&] {
        out.clear();
        for (int i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
    };
    if (convex) {
        fan();
        return out;
    }
    std::vector<int> left(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) left[static_cast<std::size_t>(i)] = i;
    // Each pass cuts one ear and drops its tip b, so n points give n - 2 triangles.
    while (left.size() > 3) {
        bool cut = false;
        const std::size_t m = left.size();
        for (std::size_t k = 0; k < m && !cut; ++k) {
            int a = left[(k + m - 1) % m], b = left[k], c = left[(k + 1) % m];
            if (Cross(p[a], p[b], p[c]) * turn <= 0) continue;  // a reflex corner
            bool empty = true;
            for (int q : left) {
                if (q == a || q == b || q == c) continue;
                // Points on an edge count as inside, so a corner touched by another vertex is not
                // cut in this pass.
                if (Cross(p[a], p[b], p[q]) * turn >= 0 && Cross(p[b], p[c], p[q]) * turn >= 0 &&
                    Cross(p[c], p[a], p[q]) * turn >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
            cut = true;
        }
        if (!cut) {  // degenerate: draw it as a fan rather than not at all
            // fan() clears the ears already cut, so no area is sent twice from a half-finished
            // clipping.
            fan();
            return out;
        }
    }
    out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

}  // namespace

// For an unflipped 2 by 1 sprite with a centred pivot, point (1, 0.5) gives u = (1 + 1) / 2 = 1
// and v = (0.5 + 0.5) / 1 = 1, returned as (1, 0), the picture's top right.
Vec2 FragmentRenderer::PictureUv(const SpriteRenderer& source, Vec2 point) {
    const Vec2 s = source.size(), pivot = source.pivot();
    if (s.x <= 0 || s.y <= 0) return {};
    // The sprite draws its picture's point (x, y) at (±x, ±y) when flipped.
    Vec2 q{source.flipX() ? -point.x : point.x, source.flipY() ? -point.y : point.y};
    float u = (q.x + pivot.x * s.x) / s.x;
    float v = (q.y + pivot.y * s.y) / s.y;
    return {u, 1 - v};
}

void FragmentRenderer::TakeFrom(const SpriteRenderer& source, std::vector<Vec2> points,
                                Vec2 offset) {
    sprite_ = source.spriteName();
    color_ = source.color();
    SetSortingLayer(source.sortingLayer());
    SetSortingOrder(source.sortingOrder());
    points_ = std::move(points);
    uvs_.clear();
    for (Vec2 p : points_) uvs_.push_back(PictureUv(source, p + offset));
    // Fewer than three points leave indices_ empty, and Draw then sends nothing.
    indices_ = Triangulate(points_);
}

void FragmentRenderer::Draw(Renderer& r, const Camera& cam) const {
    if (sprite_.empty() || indices_.empty() || color_.a <= 0) return;
    // Kept between calls, one per thread, so its storage is reused; it must be cleared before each
    // fill.
    thread_local std::vector<Vertex> verts;
    verts.clear();
    const Transform::PointMap toWorld(transform());
    const Camera::PixelMap toPixel = cam.PixelMapping();
    for (std::size_t i = 0; i < points_.size(); ++i) {
        Vertex v;
        v.pos = toPixel(toWorld(Vec3{points_[i].x, points_[i].y, 0}));
        v.color = color_;
        v.uv = uvs_[i];
        verts.push_back(v);
    }
    r.DrawGeometry(r.SpriteTexture(SpriteAsset::Get(sprite_)), verts, indices_);
}

}  // namespace eng
