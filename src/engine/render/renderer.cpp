/*
 * Holds the parts of rendering that do not depend on the backend: the list of live renderers, the
 * sprite texture cache, and PNG loading and saving through SDL_image. Constructor and destructor
 * keep the list current, which lets WithSerial tell whether a renderer still exists. SpriteTexture
 * fills its cache through the backend's virtual methods.
 */
#include "engine/render/renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/sprite_asset.hpp"

namespace eng {

namespace {
Renderer* g_current = nullptr;
std::atomic<std::uint64_t> g_serial{1};
// Every renderer alive; there are one or two (a window's and the off-screen one of captures).
std::vector<Renderer*>& Live() {
    // A function-local static is built on first use, so it is ready for whichever renderer is
    // constructed first.
    static std::vector<Renderer*> live;
    return live;
}
}  // namespace

Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::uint8_t* p = Pixel(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Renderer::Renderer() : serial_(g_serial++) {
    Live().push_back(this);
}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
    std::erase(Live(), this);
}

Renderer* Renderer::WithSerial(std::uint64_t serial) {
    for (Renderer* r : Live())
        if (r->serial_ == serial) return r;
    return nullptr;
}

// The cache is keyed by name and checked by revision: a repainted sprite has a new revision, so
// its old texture is destroyed and a new one made.
int Renderer::SpriteTexture(const SpriteAsset& sprite) {
    auto it = spriteTextures_.find(sprite.name);
    if (it != spriteTextures_.end()) {
        if (it->second.revision == sprite.revision) return it->second.id;
        if (it->second.id && !IsNull()) DestroyTexture(it->second.id);
        spriteTextures_.erase(it);
    }
    int id = 0;
    if (IsNull()) {
        // Nothing is drawn, so no pixels are needed; any id but 0 stands for the picture.
        id = static_cast<int>(spriteTextures_.size()) + 1;
    } else {
        Image img;
        if (sprite.Rasterise(img)) id = CreateTexture(img);
        if (!id) Log::Warn("render", "sprite '", sprite.name, "' could not be drawn");
    }
    // A failure is stored too, as id 0. The sprite then draws as plain colour, and the warning is
    // not repeated until its revision changes.
    spriteTextures_[sprite.name] = {id, sprite.revision};
    return id;
}

Renderer* Renderer::Current() {
    return g_current;
}
void Renderer::SetCurrent(Renderer* r) {
    g_current = r;
}

bool SavePng(const Image& img, const std::filesystem::path& path) {
    if (img.empty()) {
        Log::Error("render", "no pixels to save to ", path.string());
        return false;
    }
    // The surface borrows the pixels of img without copying them, so img must outlive it; freeing
    // the surface leaves them alone.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width,
                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        Log::Error("render", "cannot save ", path.string(), ": ", SDL_GetError());
        return false;
    }
    // Opened here so that the system's reason (a read-only folder, a file in the way) is told.
    errno = 0;
    SDL_RWops* out = SDL_RWFromFile(path.string().c_str(), "wb");
    if (!out) {
        Log::Error("render", "cannot save ", path.string(), ": ",
                   errno ? std::strerror(errno) : SDL_GetError());
        SDL_FreeSurface(s);
        return false;
    }
    // Cleared again so that an error left over from opening is not reported as the reason for a
    // failed write.
    errno = 0;
    // The 0 leaves the file open, so that the result of closing can be checked too: buffered data
    // may fail to reach the disk only then.
    int rc = IMG_SavePNG_RW(s, out, 0);
    int closed = SDL_RWclose(out);
    SDL_FreeSurface(s);
    if (rc != 0 || closed != 0) {
        Log::Error("render", "cannot save ", path.string(), ": ",
                   errno ? std::strerror(errno) : IMG_GetError());
        return false;
    }
    return true;
}

bool ImageFromSurface(SDL_Surface* raw, Image& out) {
    // A null surface is accepted, which is how LoadPng reports a file that IMG_Load could not
    // read.
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    // Freed before the conversion is checked, so the caller's surface is gone on failure as well.
    SDL_FreeSurface(raw);
    if (!s) return false;
    out.Resize(s->w, s->h);
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may exceed width × 4 bytes, while Image rows are
    // tightly packed.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) * 4],
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<std::size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

bool LoadPng(const std::filesystem::path& path, Image& out) {
    return ImageFromSurface(IMG_Load(path.string().c_str()), out);
}

}  // namespace eng
