#pragma once
// The headless backend: keeps the output size and counts what would be drawn.
#include "engine/render/renderer.hpp"

namespace eng {

class NullRenderer : public Renderer {
  public:
    NullRenderer(int width = 1280, int height = 720) : width_(width), height_(height) {}
    bool IsNull() const override { return true; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    void Clear(Color c) override;
    int CreateTexture(const Image& img) override;
    void DestroyTexture(int) override {}
    void DrawGeometry(int texture, const std::vector<Vertex>& vertices,
                      const std::vector<int>& indices, BlendMode blend) override;
    void Present() override { ++frames_; }
    // A frame of the clear colour: screen captures still write a picture headless.
    bool ReadPixels(Image& out) override;
    int framesPresented() const { return frames_; }

  private:
    int width_, height_;
    int nextTexture_ = 1;
    int frames_ = 0;
    Color clear_ = Color::Black();
};

}  // namespace eng
