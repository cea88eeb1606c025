// Big textured triangles through SDL's software renderer: the blitter's 32-bit products overflow
// for a full-screen picture, so such geometry is clipped and cut first, without changing the
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/sdl/sdl_renderer.hpp"
#include "engine/sdl/software_triangles.hpp"

using namespace eng;

namespace {

constexpr int kW = 1280, kH = 720;

struct Rect {
    float x0, y0, x1, y1;
};

// A quad the way the UI hands one over: four corners, two triangles by index.
void Quad(Rect r, Rect uv, Color c, std::vector<Vertex>& v, std::vector<int>& idx) {
    v = {{{r.x0, r.y1}, c, {uv.x0, uv.y1}},
         {{r.x0, r.y0}, c, {uv.x0, uv.y0}},
         {{r.x1, r.y0}, c, {uv.x1, uv.y0}},
         {{r.x1, r.y1}, c, {uv.x1, uv.y1}}};
    idx = {0, 1, 2, 0, 2, 3};
}

const Color kQuadrant[2][2] = {{{1, 0, 0, 1}, {0, 1, 0, 1}}, {{0, 0, 1, 1}, {1, 1, 1, 1}}};

// Red, green / blue, white quarters, so a wrong mapping shows.
Image Quarters(int w, int h) {
    Image img;
    img.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = kQuadrant[y * 2 / h][x * 2 / w];
            std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = 255;
        }
    return img;
}

TEST(SoftwareTriangles, BigTexturedQuadsDrawWholeAndMapped) {
    struct Case {
        const char* what;
        int tw, th;
        Rect at;
        Rect uv;
    };
    const float hx = 0.5f / kW, hy = 0.5f / kH;
    const Case cases[] = {
        {"picture of the target's size, edge to edge", kW, kH, {0, 0, kW, kH}, {0, 0, 1, 1}},
        {"uvs half a texel inward", kW, kH, {0, 0, kW, kH}, {hx, hy, 1 - hx, 1 - hy}},
        {"reaching past every edge", kW, kH, {-640, -360, 1920, 1080}, {0, 0, 1, 1}},
        {"larger picture shown smaller", 2 * kW, 2 * kH, {0, 0, kW, kH}, {0, 0, 1, 1}},
        {"small picture blown up far off screen", 16, 16, {-5000, -5000, 6000, 6000}, {0, 0, 1, 1}},
        {"on a fractional rect", kW, kH, {10.25f, 20.75f, 1100.5f, 700.25f}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = SdlRenderer::Offscreen(kW, kH);
        ASSERT_TRUE(r);
        int tex = r->CreateTexture(Quarters(c.tw, c.th));
        ASSERT_NE(tex, 0);
        std::vector<Vertex> v;
        std::vector<int> idx;
        Quad(c.at, c.uv, Color::White(), v, idx);
        r->Clear(Color::Black());
        r->DrawGeometry(tex, v, idx, BlendMode::Alpha);
        Image img;
        ASSERT_TRUE(r->ReadPixels(img));
        int holes = 0, wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // Pixels on the quad's border belong to it or not by the fill rule: skip them.
                if (px < c.at.x0 + 1 || px > c.at.x1 - 1 || py < c.at.y0 + 1 || py > c.at.y1 - 1)
                    continue;
                Color got = img.At(x, y);
                if (got.r + got.g + got.b < 0.1f) ++holes;
                float u = c.uv.x0 + (c.uv.x1 - c.uv.x0) * (px - c.at.x0) / (c.at.x1 - c.at.x0);
                float w = c.uv.y0 + (c.uv.y1 - c.uv.y0) * (py - c.at.y0) / (c.at.y1 - c.at.y0);
                // Away from the quarters' borders the colour is certain.
                if (std::fabs(u - 0.5f) < 0.01f || std::fabs(w - 0.5f) < 0.01f) continue;
                Color want = kQuadrant[w < 0.5f ? 0 : 1][u < 0.5f ? 0 : 1];
                if (std::fabs(got.r - want.r) + std::fabs(got.g - want.g) +
                        std::fabs(got.b - want.b) > 0.05f)
                    ++wrong;
            }
        EXPECT_EQ(holes, 0);
        EXPECT_EQ(wrong, 0);
    }
}

// Positions, uvs and colours of the pieces lie on the original quad's affine maps, and together
// they cover what was visible. Geometry too vast to halve is clipped to the target instead.
TEST(SoftwareTriangles, PiecesKeepTheMappingAndCoverWhatIsVisible) {
    struct Case {
        const char* what;
        Rect at;
        float visibleArea;
        bool clipped;
    };
    const float big = 1e6f;
    const Case cases[] = {
        {"inside", {0, 0, kW, kH}, float(kW) * kH, false},
        {"past the edges", {-300, -200, kW + 500, kH + 100}, float(kW) * kH, false},
        {"half off the left", {-640, 0, 640, kH}, 640.0f * kH, false},
        {"wholly off screen", {-2000, -2000, -10, -10}, 0, false},
        {"a thousand screens wide", {-big, -big, big, big}, float(kW) * kH, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vertex> v;
        std::vector<int> idx;
        Quad(c.at, {0, 0, 1, 1}, Color::White(), v, idx);
        // Colour varies across the quad, left to right and top to bottom.
        auto s = [&](Vec2 p) { return (p.x - c.at.x0) / (c.at.x1 - c.at.x0); };
        auto t = [&](Vec2 p) { return (p.y - c.at.y0) / (c.at.y1 - c.at.y0); };
        for (Vertex& p : v) p.color = {s(p.pos), t(p.pos), 1 - s(p.pos), 0.5f + 0.5f * t(p.pos)};
        EXPECT_TRUE(SoftwareTriangles::AtRisk(v, idx, kW, kH));
        std::vector<Vertex> out = SoftwareTriangles::Fit(v, idx, kW, kH, kW, kH);
        ASSERT_EQ(out.size() % 3, 0u);
        EXPECT_FALSE(SoftwareTriangles::AtRisk(out, {}, kW, kH));
        EXPECT_LT(out.size(), 3u * 4096u);
        double area = 0;
        for (std::size_t i = 0; i < out.size(); i += 3) {
            const Vec2 a = out[i].pos, b = out[i + 1].pos, d = out[i + 2].pos;
            area += std::fabs((double(b.x) - a.x) * (double(d.y) - a.y) -
                              (double(b.y) - a.y) * (double(d.x) - a.x)) / 2;
            // Every piece kept touches the target.
            EXPECT_FALSE(std::max({a.x, b.x, d.x}) < 0 || std::min({a.x, b.x, d.x}) > kW ||
                         std::max({a.y, b.y, d.y}) < 0 || std::min({a.y, b.y, d.y}) > kH);
        }
        if (c.clipped)
            EXPECT_NEAR(area, c.visibleArea, 1.0);
        else
            EXPECT_GE(area, c.visibleArea - 1.0);
        for (const Vertex& p : out) {
            if (c.clipped) {
                EXPECT_GE(p.pos.x, 0);
                EXPECT_LE(p.pos.x, kW);
                EXPECT_GE(p.pos.y, 0);
                EXPECT_LE(p.pos.y, kH);
            }
            EXPECT_NEAR(p.uv.x, s(p.pos), 1e-4);
            EXPECT_NEAR(p.uv.y, t(p.pos), 1e-4);
            EXPECT_NEAR(p.color.r, s(p.pos), 1e-4);
            EXPECT_NEAR(p.color.b, 1 - s(p.pos), 1e-4);
            EXPECT_NEAR(p.color.a, 0.5f + 0.5f * t(p.pos), 1e-4);
        }
    }
}

// Everyday sprites keep their own geometry; only what could overflow is cut.
TEST(SoftwareTriangles, OnlyBigTexturedGeometryIsAtRisk) {
    struct Case {
        const char* what;
        int tw, th;
        Rect at;
        bool risky;
    };
    const Case cases[] = {
        {"sprite", 256, 256, {100, 100, 356, 356}, false},
        {"small picture stretched over the screen", 64, 64, {0, 0, kW, kH}, false},
        {"full-screen picture", kW, kH, {0, 0, kW, kH}, true},
        {"full-size picture at a quarter of its size", kW, kH, {0, 0, kW / 4, kH / 4}, false},
        {"tiny picture on a huge off-screen quad", 16, 16, {-5000, -5000, 6000, 6000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vertex> v;
        std::vector<int> idx;
        Quad(c.at, {0, 0, 1, 1}, Color::White(), v, idx);
        EXPECT_EQ(SoftwareTriangles::AtRisk(v, idx, c.tw, c.th), c.risky);
    }
}

// A picture of one colour (the plain white the scenes stretch into sky and ground) is filled as a
// rectangle where its quads stand upright: the frame comes out as the triangle blitter draws it,
// up to the fill rule along the edges. Geometry that is not upright quads takes the triangles.
TEST(SoftwareTriangles, OneColourPicturesFillUprightQuadsAsTheTrianglesDo) {
    struct Case {
        const char* what;
        Rect at;
        Color tint;
        BlendMode blend;
        float turn;  // degrees about the quad's centre
    };
    const Case cases[] = {
        {"opaque, tinted", {40, 30, 900, 600}, {0.8f, 0.3f, 0.1f, 1}, BlendMode::Alpha, 0},
        {"see-through", {40, 30, 900, 600}, {0.2f, 0.6f, 0.9f, 0.4f}, BlendMode::Alpha, 0},
        {"added", {100, 50, 400, 300}, {0.3f, 0.3f, 0.3f, 1}, BlendMode::Add, 0},
        {"on a fractional rect", {10.25f, 20.75f, 1100.5f, 700.25f}, {1, 1, 1, 1},
         BlendMode::Alpha, 0},
        {"reaching past the edges", {-300, -200, 1500, 800}, {0.5f, 0.5f, 0.5f, 1},
         BlendMode::Alpha, 0},
        {"turned (triangles either way)", {300, 200, 700, 500}, {0.9f, 0.9f, 0.2f, 1},
         BlendMode::Alpha, 30},
    };
    Image white;
    white.Resize(4, 4);
    std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t{255});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vertex> v;
        std::vector<int> idx;
        Quad(c.at, {0, 0, 1, 1}, c.tint, v, idx);
        const float cx = (c.at.x0 + c.at.x1) / 2, cy = (c.at.y0 + c.at.y1) / 2;
        const float cs = std::cos(c.turn * 3.14159265f / 180), sn = std::sin(c.turn * 3.14159265f / 180);
        for (Vertex& p : v)
            p.pos = {cx + (p.pos.x - cx) * cs - (p.pos.y - cy) * sn,
                     cy + (p.pos.x - cx) * sn + (p.pos.y - cy) * cs};
        // The same two triangles without an index list: the renderer blits them as triangles.
        std::vector<Vertex> triangles;
        for (int i : idx) triangles.push_back(v[static_cast<std::size_t>(i)]);
        Image got[2];
        for (int k = 0; k < 2; ++k) {
            auto r = SdlRenderer::Offscreen(kW, kH);
            ASSERT_TRUE(r);
            int tex = r->CreateTexture(white);
            r->Clear({0.1f, 0.2f, 0.3f, 1});
            if (k == 0)
                r->DrawGeometry(tex, v, idx, c.blend);
            else
                r->DrawGeometry(tex, triangles, {}, c.blend);
            EXPECT_EQ(r->trianglesDrawn(), 2);
            ASSERT_TRUE(r->ReadPixels(got[k]));
        }
        int inside = 0, apart = 0, edge = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t* a = got[0].Pixel(x, y);
                const std::uint8_t* b = got[1].Pixel(x, y);
                int most = 0;
                for (int ch = 0; ch < 4; ++ch) most = std::max(most, std::abs(a[ch] - b[ch]));
                // Upright, a pixel within a pixel of an edge may fall either side of it.
                float px = x + 0.5f, py = y + 0.5f;
                bool border = c.turn == 0 &&
                              (std::fabs(px - c.at.x0) < 1 || std::fabs(px - c.at.x1) < 1 ||
                               std::fabs(py - c.at.y0) < 1 || std::fabs(py - c.at.y1) < 1);
                if (border) {
                    edge += most > 1;
                    continue;
                }
                inside += px > c.at.x0 && px < c.at.x1 && py > c.at.y0 && py < c.at.y1;
                apart += most > 1;
            }
        EXPECT_GT(inside, 1000);
        EXPECT_EQ(apart, 0);
        EXPECT_LE(edge, 2 * (kW + kH));
    }
}

// An upright quad showing its whole picture, in one colour and inside the frame, is drawn as a
// scaled copy: the same picture as the triangles give, up to a pixel along the edges and a
// texel across the picture's own colour borders; a see-through margin is left out of the copy.
// Mirrored quads and quads reaching out of the frame take the triangles.
TEST(SoftwareTriangles, UprightPicturesCopyAsTheTrianglesDraw) {
    struct Case {
        const char* what;
        Rect at, uv;
        Color tint;
        BlendMode blend;
        bool framed = false;  // the quarters fill the middle half, the margin is see-through
    };
    const Case cases[] = {
        {"shown larger", {100, 80, 612, 464}, {0, 1, 1, 0}, {1, 1, 1, 1}, BlendMode::Alpha},
        {"shown smaller, tinted", {40.5f, 30.25f, 90.75f, 70.5f}, {0, 1, 1, 0},
         {0.5f, 0.8f, 0.3f, 0.7f}, BlendMode::Alpha},
        {"added", {300, 200, 556, 392}, {0, 1, 1, 0}, {0.6f, 0.6f, 0.6f, 0.5f}, BlendMode::Add},
        {"see-through margin left out", {100.5f, 80.25f, 612.75f, 464}, {0, 1, 1, 0},
         {0.7f, 0.9f, 1, 0.9f}, BlendMode::Alpha, true},
        {"see-through margin, added", {40, 30, 168, 126}, {0, 1, 1, 0}, {1, 1, 1, 1},
         BlendMode::Add, true},
        {"mirrored (triangles either way)", {612, 80, 100, 464}, {0, 1, 1, 0}, {1, 1, 1, 1},
         BlendMode::Alpha},
        {"out of the frame (triangles either way)", {-100, -50, 400, 300}, {0, 1, 1, 0},
         {1, 1, 1, 1}, BlendMode::Alpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Corners bottom-left, top-left, top-right, bottom-right in frame pixels (y down), as
        // the sprite draw gives them.
        const Vec2 pos[4] = {{c.at.x0, c.at.y1}, {c.at.x0, c.at.y0}, {c.at.x1, c.at.y0},
                             {c.at.x1, c.at.y1}};
        const Vec2 uv[4] = {{c.uv.x0, c.uv.y0}, {c.uv.x0, c.uv.y1}, {c.uv.x1, c.uv.y1},
                            {c.uv.x1, c.uv.y0}};
        std::vector<Vertex> v;
        for (int k = 0; k < 4; ++k) v.push_back({pos[k], c.tint, uv[k]});
        const std::vector<int> idx{0, 1, 2, 0, 2, 3};
        std::vector<Vertex> triangles;
        for (int i : idx) triangles.push_back(v[static_cast<std::size_t>(i)]);
        Image got[2];
        for (int k = 0; k < 2; ++k) {
            auto r = SdlRenderer::Offscreen(kW, kH);
            ASSERT_TRUE(r);
            Image picture = Quarters(64, 48);
            if (c.framed)
                for (int y = 0; y < 48; ++y)
                    for (int x = 0; x < 64; ++x)
                        if (x < 16 || x >= 48 || y < 12 || y >= 36)
                            for (int ch = 0; ch < 4; ++ch)
                                picture.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4 + ch] = 0;
            int tex = r->CreateTexture(picture);
            r->Clear({0.1f, 0.2f, 0.3f, 1});
            if (k == 0)
                r->DrawGeometry(tex, v, idx, c.blend);
            else
                r->DrawGeometry(tex, triangles, {}, c.blend);
            EXPECT_EQ(r->trianglesDrawn(), 2);
            ASSERT_TRUE(r->ReadPixels(got[k]));
        }
        const float lx = std::min(c.at.x0, c.at.x1), hx = std::max(c.at.x0, c.at.x1);
        const float ly = std::min(c.at.y0, c.at.y1), hy = std::max(c.at.y0, c.at.y1);
        const float texel = std::max((hx - lx) / 64, (hy - ly) / 48) + 1;
        int inside = 0, apart = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                if (std::fabs(px - lx) < 1 || std::fabs(px - hx) < 1 || std::fabs(py - ly) < 1 ||
                    std::fabs(py - hy) < 1)
                    continue;
                // Across the picture's colour borders (and the frame's edge) a texel may differ.
                bool near = false;
                for (float f : {0.25f, 0.5f, 0.75f})
                    near = near || std::fabs(px - (lx + (hx - lx) * f)) < texel ||
                           std::fabs(py - (ly + (hy - ly) * f)) < texel;
                if (near) continue;
                const std::uint8_t* a = got[0].Pixel(x, y);
                const std::uint8_t* b = got[1].Pixel(x, y);
                int most = 0;
                for (int ch = 0; ch < 4; ++ch) most = std::max(most, std::abs(a[ch] - b[ch]));
                inside += px > lx && px < hx && py > ly && py < hy;
                apart += most > 2;
            }
        EXPECT_GT(inside, 500);
        EXPECT_EQ(apart, 0);
    }
}

}  // namespace
