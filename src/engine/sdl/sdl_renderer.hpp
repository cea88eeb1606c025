#pragma once
// The SDL2 backend: draws into a window, or into an off-screen software surface (pixel tests).
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/render/renderer.hpp"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class SdlRenderer : public Renderer {
  public:
    // For a window; prefers an accelerated renderer with vsync and falls back to software.
    // Returns null (logged) when no renderer can be made.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window);
    // Software drawing into a w×h surface of its own (no window needed).
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);
    ~SdlRenderer() override;

    bool IsNull() const override { return false; }
    int width() const override;
    int height() const override;
    void Clear(Color c) override;
    int CreateTexture(const Image& img) override;
    void DestroyTexture(int texture) override;
    void DrawGeometry(int texture, const std::vector<Vertex>& vertices,
                      const std::vector<int>& indices, BlendMode blend) override;
    void Present() override;
    bool ReadPixels(Image& out) override;
    // Textures uploaded and not yet destroyed.
    std::size_t textureCount() const { return textures_.size(); }

  private:
    SdlRenderer() = default;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen target
    // SDL's software renderer: big textured triangles are cut, and upright quads copied or filled
    bool software_ = false;
    std::map<int, SDL_Texture*> textures_;
    // The textures whose every pixel is one colour (RGBA): the software renderer fills their
    // upright quads as rectangles instead of blitting triangles.
    std::map<int, std::array<std::uint8_t, 4>> plain_;
    // The part of each texture that is not wholly see-through, where that is less than all of
    // it (empty: nothing is).
    struct Part {
        int x, y, w, h;
    };
    std::map<int, Part> shown_;
    // Fills the quads (four corners each, drawn as 0-1-2 and 0-2-3) as rectangles when every
    // one is upright and of one colour; false, drawing nothing, otherwise.
    // Draws one upright quad showing its whole picture the right way round, in one colour and
    // inside the frame, as a scaled copy (SDL's software triangles cost four times as much);
    // false, drawing nothing, for any other geometry.
    bool CopyUprightQuad(int texture, SDL_Texture* t, const std::vector<Vertex>& vertices,
                         const std::vector<int>& indices, BlendMode blend);
    bool FillPlainQuads(const std::array<std::uint8_t, 4>& texel,
                        const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                        BlendMode blend);
    int nextTexture_ = 1;
};

}  // namespace eng
