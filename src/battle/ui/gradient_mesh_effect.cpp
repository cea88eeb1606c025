/*
 * Colours each vertex by its place between the lowest and highest drawn vertex along the chosen
 * axis. ModifyMesh first measures that extent from the triangles, then overwrites the colours of
 * the whole mesh.
 */
#include "battle/ui/gradient_mesh_effect.hpp"

#include <algorithm>

JIANGHU_COMPONENT(GradientMeshEffect);

void GradientMeshEffect::ModifyMesh(eng::UiMeshData& mesh, const eng::UiBox&) {
    if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
    stream_.clear();
    const int count = static_cast<int>(mesh.vertices.size());
    // Only vertices that a triangle uses set the extent, so unused ones cannot stretch the ramp.
    // Indices outside the mesh are skipped.
    for (int i : mesh.indices)
        if (i >= 0 && i < count) stream_.push_back(mesh.vertices[static_cast<std::size_t>(i)]);
    if (stream_.empty()) return;
    auto coordinate = [this](const eng::UiVertex& v) {
        return GradientType == GradientAxis::Vertical ? v.position.y : v.position.x;
    };
    if (GradientType != GradientAxis::Vertical && GradientType != GradientAxis::Horizontal) return;
    float lo = coordinate(stream_.front()), hi = lo;
    for (const eng::UiVertex& v : stream_) {
        lo = std::min(lo, coordinate(v));
        hi = std::max(hi, coordinate(v));
    }
    // A flat mesh has no extent along the axis: every vertex reads the ramp where the lowest
    // would.
    const float span = hi - lo;
    for (eng::UiVertex& v : mesh.vertices) {
        // With an extent from 10 to 50, a vertex at 20 lies at 0.25; an Offset of 0.1 makes it
        // read the ramp at 0.15.
        float along = span > 0 ? (coordinate(v) - lo) / span : 0.0f;
        v.color = eng::QuantizeColor(gradient.Evaluate(along - Offset));
    }
}

void GradientMeshEffect::Read(eng::FieldReader& f) {
    // The axis may be given by name or as 0 or 1; when the field is absent the current one stays.
    if (f.Has("GradientType")) {
        const eng::Data& d = f.Raw("GradientType");
        if (d.IsString() && d.AsString() == "Vertical")
            GradientType = GradientAxis::Vertical;
        else if (d.IsString() && d.AsString() == "Horizontal")
            GradientType = GradientAxis::Horizontal;
        else if (d.IsNumber() && (d.AsInt() == 0 || d.AsInt() == 1))
            GradientType = static_cast<GradientAxis>(d.AsInt());
        else
            f.Fail("GradientType", "must be \"Vertical\" or \"Horizontal\"");
    }
    f.Field("Offset", Offset);
    eng::ColorGradient::Read(f, "gradient", gradient);
    // The new values reach the screen only when the mesh is rebuilt.
    SetGraphicDirty();
}
