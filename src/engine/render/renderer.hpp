#pragma once
// The drawing interface the engine draws through: an SDL2 backend for the window and for
// pixel tests, and a null backend for headless runs. Game code never talks to it directly;
// sprites, particles, lines and the UI canvas draw themselves through it at frame end.
//
// Screen pixels here have the origin at the top-left and y down (as the backends store them);
// cameras and the UI convert from their own y-up spaces.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"

struct SDL_Surface;

namespace eng {

struct SpriteAsset;

// A vertex of a drawn triangle: pixel position, colour (multiplied with the texture), uv.
struct Vertex {
    Vec2 pos;
    Color color = Color::White();
    Vec2 uv;
};

enum class BlendMode { Alpha, Add };

// RGBA pixels, row by row from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    void Resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    }
    bool empty() const { return width <= 0 || height <= 0; }
    Color At(int x, int y) const;
    const std::uint8_t* Pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
};

class Renderer {
  public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual bool IsNull() const = 0;
    // The output size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void Clear(Color c) = 0;
    // Uploads pixels; returns a texture id (never 0: 0 means plain colour).
    virtual int CreateTexture(const Image& img) = 0;
    virtual void DestroyTexture(int texture) = 0;
    // Triangles; `indices` may be empty for a plain triangle list.
    virtual void DrawGeometry(int texture, const std::vector<Vertex>& vertices,
                              const std::vector<int>& indices,
                              BlendMode blend = BlendMode::Alpha) = 0;
    virtual void Present() = 0;
    // The pixels drawn so far this frame.
    virtual bool ReadPixels(Image& out) = 0;

    // The texture of a sprite picture rasterised at its file size (cached per renderer; a
    // run-time picture is uploaded again after it was repainted).
    int SpriteTexture(const SpriteAsset& sprite);
    // Counts triangles drawn since the last Clear (tests and the null backend use it).
    int trianglesDrawn() const { return triangles_; }
    // A number that differs between renderers alive at the same time (for texture caches held
    // by components).
    std::uint64_t serial() const { return serial_; }

    // The live renderer of that serial, or null once it is gone.
    static Renderer* WithSerial(std::uint64_t serial);

    // The renderer the running game draws with (the window's, or a test's); may be null.
    static Renderer* Current();
    static void SetCurrent(Renderer* r);

  protected:
    int triangles_ = 0;

  private:
    std::uint64_t serial_;
    struct SpriteTextureEntry {
        int id = 0;
        std::uint64_t revision = 0;
    };
    std::unordered_map<std::string, SpriteTextureEntry> spriteTextures_;
};

// Writes RGBA pixels as a PNG file; false (logged) on failure.
bool SavePng(const Image& img, const std::filesystem::path& path);
// Reads a PNG file into RGBA pixels; false when it cannot be read.
bool LoadPng(const std::filesystem::path& path, Image& out);
// Takes over `surface` (freed here) and copies its pixels into `out` as RGBA.
bool ImageFromSurface(SDL_Surface* surface, Image& out);

}  // namespace eng
