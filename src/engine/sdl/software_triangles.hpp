#pragma once
// SDL 2.26's software triangle blitter multiplies a vertex's texel coordinate by the triangle's
// doubled area (in half-pixel fixed point) in 32-bit integers. Past 2^31 the product wraps and
// the blitter reads far outside the texture: a 1280x720 picture drawn at full size is enough,
// and the whole triangle counts, off-screen parts included. The software renderer therefore
// gets such textured geometry cut into pieces small enough, each with the same affine mapping of
// position to uv and colour, so the picture stays the same.
#include <vector>

#include "engine/render/renderer.hpp"

namespace eng {

class SoftwareTriangles {
  public:
    // Whether drawing these triangles with a tw×th texture could overflow the blitter.
    static bool AtRisk(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       int textureWidth, int textureHeight);
    // The triangles (three vertices each, no indices) with every edge halved until each piece is
    // safe; pieces wholly off the w×h target are left out. Edges that triangles share are cut at
    // the same points, so the pieces leave no cracks. Geometry too vast for that is clipped to
    // the target first (a magnified texture may then shift by up to a texel, as the blitter
    // rounds texel coordinates down). Triangles with non-finite or out-of-range input are dropped.
    static std::vector<Vertex> Fit(const std::vector<Vertex>& vertices,
                                   const std::vector<int>& indices, int targetWidth,
                                   int targetHeight, int textureWidth, int textureHeight);
};

}  // namespace eng
