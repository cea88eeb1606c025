/*
 * Draws a one-colour overlay with a rounded hole. RefreshBounds measures the hole and the outer
 * frame in local space, and BuildMesh turns these stored bounds into a band of triangles around a
 * square-cornered hole, then rounds each corner with a fan. OnPopulateMesh runs BuildMesh and
 * moves the result to canvas units, so a moved target shows only after its bounds are measured
 * again.
 */
#include "battle/ui/ui_hollow_out_image.hpp"

#include <cmath>

#include "engine/ui/ui_rect.hpp"

JIANGHU_COMPONENT(UIHollowOutImage);

using eng::UiMeshData;
using eng::UiVertex;
using eng::Vec2;

void UIHollowOutImage::Awake() {
    ownRect_ = rect();
    RefreshBounds();
}

void UIHollowOutImage::Update() {
    if (realtimeRefresh) Refresh();
}

void UIHollowOutImage::RefreshBounds() {
    eng::UiRect* target = inner_trans.get();
    if (!target) return;
    // Refresh may run before Awake has stored the rectangle, so it is looked up here as well.
    if (!ownRect_) ownRect_ = rect();
    if (!ownRect_) return;
    eng::UiBox hole = ownRect_->RelativeBounds(*target);
    holeMax_ = hole.max;
    holeMin_ = hole.min;
    eng::UiBox own = ownRect_->LocalRect();
    outerMax_ = own.max;
    outerMin_ = own.min;
}

void UIHollowOutImage::Refresh() {
    RefreshBounds();
    SetDirty();
}

Vec2 UIHollowOutImage::ToTexCoords(Vec2 p, float width, float height) {
    // The local origin maps to 0.5: with a width of 200, x = -100 gives 0 and x = 100 gives 1.
    return {p.x / width + 0.5f, p.y / height + 0.5f};
}

void UIHollowOutImage::AddFanVertex(UiMeshData& mesh, float x, float y, float width,
                                    float height, const UiVertex& model) const {
    UiVertex v = model;
    v.position = {x, y};
    v.uv = ToTexCoords({x, y}, width, height);
    mesh.AddVertex(v);
}

void UIHollowOutImage::BuildMesh(UiMeshData& mesh) {
    mesh.Clear();
    if (Radius < 0) Radius = 0;
    const float w = std::fabs(holeMin_.x - holeMax_.x);
    const float h = std::fabs(holeMin_.y - holeMax_.y);
    // Radius 0 divides to infinity, which the cap turns into half the width.
    const float byWidth = w / Radius;
    // A hole 100 wide with Radius 10 gets corners of 10; with Radius 1 the quotient of 100 is
    // capped at 50, where the two arcs along one side meet.
    const float r0 = byWidth <= w * 0.5f ? byWidth : w * 0.5f;
    if (TriangleNum < 1) TriangleNum = 1;

    UiVertex model;
    model.color = eng::QuantizeColor(color_);
    model.uv = {0, 0};
    // The index order matters to the triangles below: 0 to 3 are the outer corners and 4 to 7 the
    // hole's, both starting at the minimum corner and going up the left side first.
    const Vec2 frame[8] = {{outerMin_.x, outerMin_.y}, {outerMin_.x, outerMax_.y},
                           {outerMax_.x, outerMax_.y}, {outerMax_.x, outerMin_.y},
                           {holeMin_.x, holeMin_.y},   {holeMin_.x, holeMax_.y},
                           {holeMax_.x, holeMax_.y},   {holeMax_.x, holeMin_.y}};
    for (Vec2 p : frame) {
        UiVertex v = model;
        v.position = p;
        mesh.AddVertex(v);
    }
    // A hole without width or height shows nothing, and its fans would divide by that size:
    // the overlay then covers its whole rectangle.
    if (!ShowHollowOut || !(w > 0) || !(h > 0)) {
        // Two triangles over the outer corners cover everything; vertices 4 to 7 stay in the mesh
        // unused.
        mesh.AddTriangle(0, 1, 2);
        mesh.AddTriangle(2, 3, 0);
        return;
    }
    // Two triangles for each side of the frame, leaving the hole's rectangle open.
    static constexpr int kBand[8][3] = {{0, 1, 4}, {1, 4, 5}, {1, 5, 2}, {2, 5, 6},
                                        {2, 6, 3}, {6, 3, 7}, {4, 7, 3}, {0, 4, 3}};
    for (const auto& t : kBand) mesh.AddTriangle(t[0], t[1], t[2]);

    const float r = std::max(r0, 0.0f);
    const float pi = eng::mathf::kPi;
    const float step = (pi / 2) / static_cast<float>(TriangleNum);
    struct Corner {
        Vec2 c, o, t;
        float a0;
    };
    // For each corner: the hole's corner c, the arc's centre o, the arc's first point t and its
    // angle a0. Each arc runs a quarter turn counterclockwise from a0; the first goes from pi at
    // the left side to 3 * pi / 2 at the bottom.
    const Corner corners[4] = {
        {{holeMin_.x, holeMin_.y}, {holeMin_.x + r, holeMin_.y + r}, {holeMin_.x, holeMin_.y + r}, pi},
        {{holeMin_.x, holeMax_.y}, {holeMin_.x + r, holeMax_.y - r}, {holeMin_.x + r, holeMax_.y}, pi / 2},
        {{holeMax_.x, holeMax_.y}, {holeMax_.x - r, holeMax_.y - r}, {holeMax_.x, holeMax_.y - r}, 0},
        {{holeMax_.x, holeMin_.y}, {holeMax_.x - r, holeMin_.y + r}, {holeMax_.x - r, holeMin_.y}, 3 * pi / 2},
    };
    for (const Corner& k : corners) {
        AddFanVertex(mesh, k.c.x, k.c.y, w, h, model);
        const int c = static_cast<int>(mesh.vertices.size()) - 1;
        float a = k.a0;
        for (int i = 0; i < TriangleNum; ++i) {
            a += step;
            if (i == 0) AddFanVertex(mesh, k.t.x, k.t.y, w, h, model);
            AddFanVertex(mesh, k.o.x + r * std::cos(a), k.o.y + r * std::sin(a), w, h, model);
            // The fan hangs on the hole's corner c, with t at c + 1 and the arc points after it.
            // Six triangles take eight vertices, and the last one uses c, c + 6 and c + 7.
            mesh.AddTriangle(c, c + 1 + i, c + 2 + i);
        }
    }
}

void UIHollowOutImage::OnPopulateMesh(UiMeshData& mesh, const eng::UiBox&) {
    BuildMesh(mesh);
    // The canvas draws in its own units.
    if (eng::UiRect* own = ownRect_ ? ownRect_ : rect())
        for (UiVertex& v : mesh.vertices) v.position = own->LocalToCanvas(v.position);
}

void UIHollowOutImage::Read(eng::FieldReader& f) {
    UiMesh::Read(f);
    f.Field("Radius", Radius);
    f.Field("TriangleNum", TriangleNum);
    f.Field("inner_trans", inner_trans);
    f.Field("realtimeRefresh", realtimeRefresh);
    f.Field("ShowHollowOut", ShowHollowOut);
    if (!std::isfinite(Radius)) f.Fail("Radius", "must be a finite number");
    SetDirty();
}
