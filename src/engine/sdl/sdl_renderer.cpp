#include "engine/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/sdl/software_triangles.hpp"

namespace eng {

namespace {
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->renderer_ =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        Log::Error("render", "no renderer for the window: ", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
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
    if (!r->renderer_) {
        Log::Error("render", "no software renderer: ", SDL_GetError());
        return nullptr;
    }
    r->software_ = true;
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::width() const {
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
    triangles_ = 0;
}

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
    return id;
}

void SdlRenderer::DestroyTexture(int texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

void SdlRenderer::DrawGeometry(int texture, const std::vector<Vertex>& vertices,
                               const std::vector<int>& indices, BlendMode blend) {
    if (vertices.empty()) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        auto it = textures_.find(texture);
        if (it != textures_.end()) t = it->second;
    }
    const std::vector<Vertex>* source = &vertices;
    const std::vector<int>* order = &indices;
    std::vector<Vertex> fitted;
    const std::vector<int> none;
    int tw = 0, th = 0;
    if (t && software_ && SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) == 0 &&
        SoftwareTriangles::AtRisk(vertices, indices, tw, th)) {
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
    int rc = SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()),
                                order->empty() ? nullptr : order->data(),
                                static_cast<int>(order->size()));
    if (t && blend != BlendMode::Alpha) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (rc != 0) {
        static bool warned = false;
        if (!warned) Log::Warn("render", "drawing failed: ", SDL_GetError());
        warned = true;
        return;
    }
    triangles_ += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
}

void SdlRenderer::Present() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

bool SdlRenderer::ReadPixels(Image& out) {
    int w = width(), h = height();
    if (w <= 0 || h <= 0) return false;
    out.Resize(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.rgba.data(),
                             w * 4) != 0) {
        Log::Error("render", "cannot read the frame's pixels: ", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
