#include "engine/sdl/software_triangles.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {

// The blitter overflows near texel * doubled area * 4 = 2^31; differences of two texel
// coordinates enter the same sums, so keep a factor of four in hand.
constexpr double kSafeProduct = 134217728.0;  // 2^27
// Halving keeps whole texel coordinates whole (the blitter truncates them to integers), so it is
// preferred; past this many halvings the geometry is clipped to the target first, and what is
// still too big after that is dropped rather than drawn.
constexpr int kMaxSplits = 8;

using Triangle = std::array<Vertex, 3>;

double Risk(const Triangle& t, int tw, int th) {
    double texel = 0;
    for (const Vertex& v : t)
        texel = std::max({texel, std::fabs(double(v.uv.x) * tw), std::fabs(double(v.uv.y) * th)});
    double cross = std::fabs((double(t[1].pos.x) - t[0].pos.x) * (double(t[2].pos.y) - t[0].pos.y) -
                             (double(t[1].pos.y) - t[0].pos.y) * (double(t[2].pos.x) - t[0].pos.x));
    return (texel + 1.0) * cross;
}

bool Finite(const Vertex& v) {
    return std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.uv.x) &&
           std::isfinite(v.uv.y) && std::isfinite(v.color.r) && std::isfinite(v.color.g) &&
           std::isfinite(v.color.b) && std::isfinite(v.color.a);
}

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {{mix(a.pos.x, b.pos.x), mix(a.pos.y, b.pos.y)},
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)},
            {mix(a.uv.x, b.uv.x), mix(a.uv.y, b.uv.y)}};
}

// Symmetric, so both triangles along an edge get the very same point.
Vertex Mid(const Vertex& a, const Vertex& b) {
    auto mid = [](float x, float y) { return (x + y) * 0.5f; };
    return {{mid(a.pos.x, b.pos.x), mid(a.pos.y, b.pos.y)},
            {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
             mid(a.color.a, b.color.a)},
            {mid(a.uv.x, b.uv.x), mid(a.uv.y, b.uv.y)}};
}

// One side of the target: keeps points with sign * (coordinate - edge) >= 0.
struct Side {
    bool isX;
    float edge, sign;
    float Distance(const Vertex& v) const { return sign * ((isX ? v.pos.x : v.pos.y) - edge); }
};

// The crossing point of an edge, computed from the same end whichever way the edge is walked.
Vertex Crossing(const Vertex& a, const Vertex& b, const Side& s) {
    bool swap = b.pos.x < a.pos.x || (b.pos.x == a.pos.x && b.pos.y < a.pos.y);
    const Vertex& p = swap ? b : a;
    const Vertex& q = swap ? a : b;
    float dp = s.Distance(p), dq = s.Distance(q);
    return Lerp(p, q, dp / (dp - dq));
}

// Sutherland-Hodgman against the four sides of the target; returns a convex polygon.
std::vector<Vertex> Clip(const Triangle& t, float w, float h) {
    std::vector<Vertex> poly(t.begin(), t.end()), next;
    const Side sides[] = {{true, 0, 1}, {true, w, -1}, {false, 0, 1}, {false, h, -1}};
    for (const Side& s : sides) {
        next.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vertex& a = poly[i];
            const Vertex& b = poly[(i + 1) % poly.size()];
            bool aIn = s.Distance(a) >= 0, bIn = s.Distance(b) >= 0;
            if (aIn) next.push_back(a);
            if (aIn != bIn) next.push_back(Crossing(a, b, s));
        }
        poly.swap(next);
        if (poly.size() < 3) return {};
    }
    return poly;
}

bool Outside(const Vertex& a, const Vertex& b, const Vertex& c, float w, float h) {
    return std::max({a.pos.x, b.pos.x, c.pos.x}) < 0 || std::min({a.pos.x, b.pos.x, c.pos.x}) > w ||
           std::max({a.pos.y, b.pos.y, c.pos.y}) < 0 || std::min({a.pos.y, b.pos.y, c.pos.y}) > h;
}

// Halves every edge `times` times over; pieces wholly off the target are left out.
void Split(const Vertex& a, const Vertex& b, const Vertex& c, int times, float w, float h,
           std::vector<Vertex>& out) {
    if (Outside(a, b, c, w, h)) return;
    if (times == 0) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
    Split(a, ab, ca, times - 1, w, h, out);
    Split(ab, b, bc, times - 1, w, h, out);
    Split(ca, bc, c, times - 1, w, h, out);
    Split(ab, bc, ca, times - 1, w, h, out);
}

std::vector<Triangle> Triangles(const std::vector<Vertex>& vertices,
                                const std::vector<int>& indices) {
    std::vector<Triangle> out;
    auto at = [&](std::size_t i) -> const Vertex* {
        if (indices.empty()) return i < vertices.size() ? &vertices[i] : nullptr;
        if (i >= indices.size()) return nullptr;
        int k = indices[i];
        return k >= 0 && static_cast<std::size_t>(k) < vertices.size() ? &vertices[k] : nullptr;
    };
    std::size_t n = indices.empty() ? vertices.size() : indices.size();
    for (std::size_t i = 0; i + 2 < n; i += 3) {
        const Vertex *a = at(i), *b = at(i + 1), *c = at(i + 2);
        if (a && b && c && Finite(*a) && Finite(*b) && Finite(*c)) out.push_back({*a, *b, *c});
    }
    return out;
}

// One number of halvings for the whole mesh: a shared edge must be cut alike on both sides.
int SplitsFor(const std::vector<Triangle>& triangles, int tw, int th) {
    double worst = 0;
    for (const Triangle& t : triangles) worst = std::max(worst, Risk(t, tw, th));
    int splits = 0;
    for (; !(worst < kSafeProduct) && splits <= kMaxSplits; ++splits) worst /= 4;
    return splits;
}

}  // namespace

bool SoftwareTriangles::AtRisk(const std::vector<Vertex>& vertices,
                               const std::vector<int>& indices, int tw, int th) {
    for (const Triangle& t : Triangles(vertices, indices))
        if (!(Risk(t, tw, th) < kSafeProduct)) return true;
    return false;
}

std::vector<Vertex> SoftwareTriangles::Fit(const std::vector<Vertex>& vertices,
                                           const std::vector<int>& indices, int w, int h,
                                           int tw, int th) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    std::vector<Triangle> triangles = Triangles(vertices, indices);
    int splits = SplitsFor(triangles, tw, th);
    if (splits > kMaxSplits) {
        std::vector<Triangle> clipped;
        for (const Triangle& t : triangles) {
            std::vector<Vertex> poly = Clip(t, fw, fh);
            for (std::size_t i = 1; i + 1 < poly.size(); ++i)
                clipped.push_back({poly[0], poly[i], poly[i + 1]});
        }
        triangles.swap(clipped);
        splits = std::min(SplitsFor(triangles, tw, th), kMaxSplits);
    }
    const double bound = kSafeProduct * std::pow(4.0, splits);
    std::vector<Vertex> out;
    for (const Triangle& t : triangles)
        if (Risk(t, tw, th) < bound) Split(t[0], t[1], t[2], splits, fw, fh, out);
    return out;
}

}  // namespace eng
