#pragma once
// The SDL2 backend: draws into a window, or into an off-screen software surface (pixel tests).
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
    bool software_ = false;           // SDL's software renderer: big textured triangles are cut
    std::map<int, SDL_Texture*> textures_;
    int nextTexture_ = 1;
};

}  // namespace eng
