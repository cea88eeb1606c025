/*
 * Draws the engine's textured triangles through SDL, to a window or to a memory surface. Textures
 * are known outside by integer ids; CreateTexture also notes which pictures have a single colour
 * and which have a see-through margin. With SDL's software renderer, DrawGeometry uses those notes
 * to try a rectangle fill first, then a picture copy, and only then triangles. A shortcut returns
 * false when it does not fit, so the next way can take over.
 */
#include "engine/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/sdl/software_triangles.hpp"

namespace eng {

namespace {
// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 = 128. Values outside 0
// to 1 are clamped first, so bright colours do not wrap round.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->renderer_ =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The second try gives up acceleration and vertical sync so that a machine without a usable
    // graphics driver still gets a picture.
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        Log::Error("render", "no renderer for the window: ", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    // SDL may hand back a software renderer on its own terms, so the flag is read from the
    // renderer. If it cannot be asked, software is assumed, which turns on the shortcuts and the
    // triangle fitting.
    r->software_ = SDL_GetRendererInfo(r->renderer_, &info) != 0 ||
                   (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        Log::Error("render", "no off-screen surface: ", SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    // On failure the surface is not leaked: r already owns it, and its destructor frees it.
    if (!r->renderer_) {
        Log::Error("render", "no software renderer: ", SDL_GetError());
        return nullptr;
    }
    r->software_ = true;
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

SdlRenderer::~SdlRenderer() {
    // Destroying an SDL renderer also frees its textures, so they must go first or their pointers
    // would be stale. The surface goes last because the software renderer draws into it.
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::width() const {
    // The output size is in pixels, not window points, and stays 0 if SDL cannot tell.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(renderer_);
    // Clearing starts a new frame, so the triangle count starts again here.
    triangles_ = 0;
}

// Returns an id for DrawGeometry and DestroyTexture, or 0 for an empty picture or a failure. The
// pixels are handed to SDL once; img is not needed afterwards.
int SdlRenderer::CreateTexture(const Image& img) {
    if (img.empty()) return 0;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t) {
        Log::Error("render", "cannot create a texture: ", SDL_GetError());
        return 0;
    }
    SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    int id = nextTexture_++;
    textures_[id] = t;
    // Where the picture shows anything: a copy leaves out the see-through margin (most of a
    // fighter's picture), which blending would leave as it is anyway.
    int lx = img.width, ly = img.height, hx = -1, hy = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.Pixel(x, y)[3] != 0) {
                lx = std::min(lx, x);
                hx = std::max(hx, x);
                ly = std::min(ly, y);
                hy = std::max(hy, y);
            }
    // A picture with no entry is shown whole, and a width of 0 marks one with nothing to see. A
    // 100x100 picture visible in columns 30 to 59 and rows 10 to 99 gets {30, 10, 30, 90}.
    if (hx < 0)
        shown_[id] = {0, 0, 0, 0};
    else if (hx - lx + 1 < img.width || hy - ly + 1 < img.height)
        shown_[id] = {lx, ly, hx - lx + 1, hy - ly + 1};
    const std::uint8_t* p = img.rgba.data();
    // Compares each byte with the same channel of the first pixel, the counter running on from
    // byte to byte. It holds when all pixels are equal, and then that one pixel stands for the
    // picture.
    if (std::all_of(img.rgba.begin(), img.rgba.end(), [p, i = std::size_t{0}](std::uint8_t b) mutable {
            return b == p[i++ % 4];
        }))
        plain_[id] = {p[0], p[1], p[2], p[3]};
    return id;
}

void SdlRenderer::DestroyTexture(int texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
    plain_.erase(texture);
    shown_.erase(texture);
}

// Draws a single whole-picture quad as an SDL copy. True means the quad is dealt with, even if
// nothing was visible; false means nothing was drawn and the caller must use triangles. The tests
// are exact on purpose, as a quad that is only nearly upright would come out different.
bool SdlRenderer::CopyUprightQuad(int texture, SDL_Texture* t, const std::vector<Vertex>& vertices,
                                  const std::vector<int>& indices, BlendMode blend) {
    if (vertices.size() != 4 || indices.size() != 6) return false;
    const Vertex* c = vertices.data();
    const int* i = indices.data();
    if (i[0] != 0 || i[1] != 1 || i[2] != 2 || i[3] != 0 || i[4] != 2 || i[5] != 3) return false;
    // Up the left side first, as the sprite draw hands its quads over.
    if (!(c[0].pos.x == c[1].pos.x && c[1].pos.y == c[2].pos.y && c[2].pos.x == c[3].pos.x &&
          c[3].pos.y == c[0].pos.y))
        return false;
    // A copy takes one colour for the whole picture, so corners that differ need triangles.
    for (int k = 1; k < 4; ++k)
        if (!(c[k].color == c[0].color)) return false;
    // The whole picture the right way round (SDL's mirrored copy costs as much as triangles).
    if (!(c[0].uv == Vec2{0, 1} && c[1].uv == Vec2{0, 0} && c[2].uv == Vec2{1, 0} &&
          c[3].uv == Vec2{1, 1}))
        return false;
    const float x0 = c[0].pos.x, x1 = c[2].pos.x, y0 = c[1].pos.y, y1 = c[0].pos.y;
    // Inside the frame: SDL scales a copy cut by the frame's edge through a picture as large
    // as the whole quad.
    if (!(x0 >= 0 && y0 >= 0 && x1 > x0 && y1 > y0 && x1 <= static_cast<float>(width()) &&
          y1 <= static_cast<float>(height())))
        return false;
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect src{0, 0, 0, 0};
    const SDL_Rect* part = nullptr;
    if (auto shown = shown_.find(texture); shown != shown_.end()) {
        src.x = shown->second.x;
        src.y = shown->second.y;
        src.w = shown->second.w;
        src.h = shown->second.h;
        part = &src;
        if (part->w == 0) return true;  // nothing to see
        int tw = 0, th = 0;
        if (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0)
            return false;
        // Shrinks the target in step with the source. A 100x100 picture on a 200x200 quad at (10,
        // 20) has factors of 2, so the part {30, 10, 30, 90} lands at (70, 40) with size 60x180.
        const float sx = dst.w / static_cast<float>(tw), sy = dst.h / static_cast<float>(th);
        dst = {x0 + static_cast<float>(part->x) * sx, y0 + static_cast<float>(part->y) * sy,
               static_cast<float>(part->w) * sx, static_cast<float>(part->h) * sy};
    }
    SDL_SetTextureColorMod(t, Byte(c[0].color.r), Byte(c[0].color.g), Byte(c[0].color.b));
    SDL_SetTextureAlphaMod(t, Byte(c[0].color.a));
    SDL_SetTextureBlendMode(t, blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    int rc = SDL_RenderCopyF(renderer_, t, part, &dst);
    // These settings stay with the texture, so they are put back before rc is looked at; a failed
    // copy leaves no trace for the next draw.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (rc != 0) return false;
    triangles_ += 2;
    return true;
}

// Draws quads of a one-colour texture as filled rectangles. The uv values are not looked at,
// because every texel is the same. All quads are checked before the first is drawn, so false never
// leaves a part of them on the frame.
bool SdlRenderer::FillPlainQuads(const std::array<std::uint8_t, 4>& texel,
                                 const std::vector<Vertex>& vertices,
                                 const std::vector<int>& indices, BlendMode blend) {
    const std::size_t quads = vertices.size() / 4;
    // The limit of 64 matches the fixed rects array below, so the two must change together.
    if (quads == 0 || quads > 64 || vertices.size() % 4 != 0 || indices.size() != 6 * quads)
        return false;
    SDL_FRect rects[64];
    const Vertex& first = vertices[0];
    for (std::size_t q = 0; q < quads; ++q) {
        const Vertex* c = &vertices[4 * q];
        const int* i = &indices[6 * q];
        const int b = static_cast<int>(4 * q);
        // Each quad must use its own four vertices in the usual two triangles: for the second
        // quad, 4, 5, 6 and 4, 6, 7.
        if (i[0] != b || i[1] != b + 1 || i[2] != b + 2 || i[3] != b || i[4] != b + 2 ||
            i[5] != b + 3)
            return false;
        // Corners in turn round an upright rectangle, starting up or down its left side.
        const bool upright = (c[0].pos.x == c[1].pos.x && c[1].pos.y == c[2].pos.y &&
                              c[2].pos.x == c[3].pos.x && c[3].pos.y == c[0].pos.y) ||
                             (c[0].pos.y == c[1].pos.y && c[1].pos.x == c[2].pos.x &&
                              c[2].pos.y == c[3].pos.y && c[3].pos.x == c[0].pos.x);
        if (!upright) return false;
        for (int k = 0; k < 4; ++k) {
            const Color& col = c[k].color;
            // SDL fills all the rectangles in one call with one colour, so every corner of every
            // quad must match the first.
            if (col.r != first.color.r || col.g != first.color.g || col.b != first.color.b ||
                col.a != first.color.a)
                return false;
        }
        const float x0 = std::min(c[0].pos.x, c[2].pos.x), x1 = std::max(c[0].pos.x, c[2].pos.x);
        const float y0 = std::min(c[0].pos.y, c[2].pos.y), y1 = std::max(c[0].pos.y, c[2].pos.y);
        if (!(x1 - x0 < 1e7f && y1 - y0 < 1e7f)) return false;  // not finite or far too large
        rects[q] = {x0, y0, x1 - x0, y1 - y0};
    }
    // The texel times the vertex colour, as the triangle blitter modulates it.
    auto mod = [](std::uint8_t t, float c) {
        // Cuts off rather than rounds: a texel of 200 with colour 0.5 gives 200 * 128 / 255 = 100.
        return static_cast<std::uint8_t>(t * Byte(c) / 255);
    };
    const std::uint8_t alpha = mod(texel[3], first.color.a);
    // Blending an opaque colour over the frame gives the colour itself: a plain fill.
    SDL_SetRenderDrawBlendMode(renderer_, blend == BlendMode::Add ? SDL_BLENDMODE_ADD
                                          : alpha == 255           ? SDL_BLENDMODE_NONE
                                                                   : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, mod(texel[0], first.color.r), mod(texel[1], first.color.g),
                           mod(texel[2], first.color.b), alpha);
    int rc = SDL_RenderFillRectsF(renderer_, rects, static_cast<int>(quads));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (rc != 0) return false;
    triangles_ += static_cast<int>(2 * quads);
    return true;
}

void SdlRenderer::DrawGeometry(int texture, const std::vector<Vertex>& vertices,
                               const std::vector<int>& indices, BlendMode blend) {
    if (vertices.empty()) return;
    SDL_Texture* t = nullptr;
    // With id 0, or an id not in textures_, t stays null and SDL paints with the vertex colours
    // alone.
    if (texture) {
        auto it = textures_.find(texture);
        if (it != textures_.end()) t = it->second;
    }
    if (t && software_) {
        auto plain = plain_.find(texture);
        if (plain != plain_.end() && FillPlainQuads(plain->second, vertices, indices, blend))
            return;
    }
    if (t && software_ && CopyUprightQuad(texture, t, vertices, indices, blend)) return;
    const std::vector<Vertex>* source = &vertices;
    const std::vector<int>* order = &indices;
    std::vector<Vertex> fitted;
    const std::vector<int> none;
    int tw = 0, th = 0;
    if (t && software_ && SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) == 0 &&
        SoftwareTriangles::AtRisk(vertices, indices, tw, th)) {
        // Fit returns a plain list of triangles without indices, so order switches to the empty
        // list along with source. An empty result means there is nothing left to draw.
        fitted = SoftwareTriangles::Fit(vertices, indices, width(), height(), tw, th);
        if (fitted.empty()) return;
        source = &fitted;
        order = &none;
    }
    std::vector<SDL_Vertex> v(source->size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vertex& s = (*source)[i];
        v[i].position = {s.pos.x, s.pos.y};
        v[i].color = {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), Byte(s.color.a)};
        v[i].tex_coord = {s.uv.x, s.uv.y};
    }
    SDL_BlendMode mode = blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (t) SDL_SetTextureBlendMode(t, mode);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    // Null indices make SDL take the vertices three at a time in their order.
    int rc = SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()),
                                order->empty() ? nullptr : order->data(),
                                static_cast<int>(order->size()));
    if (t && blend != BlendMode::Alpha) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (rc != 0) {
        // Static, so the warning comes once per run and a failing draw does not flood the log
        // every frame.
        static bool warned = false;
        if (!warned) Log::Warn("render", "drawing failed: ", SDL_GetError());
        warned = true;
        return;
    }
    // Counts what the caller passed in, not what Fit made of it: 6 indices are 2 triangles.
    triangles_ += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
}

void SdlRenderer::Present() {
    // An off-screen frame has no window to show it; it stays in the surface for ReadPixels.
    if (!surface_) SDL_RenderPresent(renderer_);
}

bool SdlRenderer::ReadPixels(Image& out) {
    int w = width(), h = height();
    if (w <= 0 || h <= 0) return false;
    out.Resize(w, h);
    // The format and the row length of four bytes per pixel match those in CreateTexture, so a
    // frame read back is laid out like any other Image. On failure out keeps its new size but not
    // a usable picture.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.rgba.data(),
                             w * 4) != 0) {
        Log::Error("render", "cannot read the frame's pixels: ", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
