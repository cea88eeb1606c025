#pragma once
// Recolours a UI graphic (a text, an image) from a colour ramp laid along one of its axes, so
// that a title runs, say, from gold at the bottom to red at the top. It replaces the vertex
// colours each time the graphic's mesh is rebuilt; the graphic's own colour is not mixed in.
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/render/color_gradient.hpp"
#include "engine/ui/ui_graphic.hpp"

enum class GradientAxis : int { Vertical = 0, Horizontal = 1 };

class GradientMeshEffect : public eng::UiVertexModifier {
  public:
    GradientAxis GradientType = GradientAxis::Vertical;
    // Subtracted from the position along the axis (0 at the lowest vertex, 1 at the highest)
    // before the ramp is read.
    float Offset = 0;
    eng::ColorGradient gradient;

    void ModifyMesh(eng::UiMeshData& mesh, const eng::UiBox& box) override;
    bool ReplacesColors() const override { return true; }
    void Read(eng::FieldReader& f) override;

  private:
    // The drawn triangles' vertices, kept between rebuilds.
    std::vector<eng::UiVertex> stream_;
};
