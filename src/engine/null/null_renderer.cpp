/*
 * Gives the engine a drawing backend that draws nothing: texture handles are just rising numbers,
 * draw calls only add to a triangle count that Clear sets back to zero, and ReadPixels fills the
 * picture with the last clear colour.
 */
#include "engine/null/null_renderer.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void NullRenderer::Clear(Color c) {
    clear_ = c;
    triangles_ = 0;
}

int NullRenderer::CreateTexture(const Image&) {
    return nextTexture_++;
}

void NullRenderer::DrawGeometry(int, const std::vector<Vertex>& vertices,
                                const std::vector<int>& indices, BlendMode) {
    // Without indices the vertices are taken in threes: 6 bare vertices count as 2 triangles, as
    // do 4 vertices with 6 indices.
    triangles_ += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
}

bool NullRenderer::ReadPixels(Image& out) {
    out.Resize(width_, height_);
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = byte(clear_.r);
        out.rgba[i + 1] = byte(clear_.g);
        out.rgba[i + 2] = byte(clear_.b);
        out.rgba[i + 3] = 255;
    }
    return true;
}

}  // namespace eng
