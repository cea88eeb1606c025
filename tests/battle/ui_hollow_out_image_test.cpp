// The guide's overlay: a colour over its whole rectangle with a rounded hole around a target.
#include "battle/ui/ui_hollow_out_image.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_image.hpp"
#include "engine/core/assets.hpp"
#include "engine/ui_fixture.hpp"

using namespace eng;
using testing_support::UiTest;

namespace {

class HollowOut : public UiTest {
  protected:
    HollowOut() {
        // Centred on the canvas, so local space is the canvas moved by (-100, -100).
        overlayObject = Element("Overlay", {100, 100}, {200, 200});
        overlay = &overlayObject->AddComponent<UIHollowOutImage>();
        overlay->SetColor({0, 0, 0, 0.7f});
    }
    // A target of that size centred on the canvas point, set and refreshed.
    Object* Target(Vec2 centre, Vec2 size) {
        Object* t = Element("Target", centre, size);
        overlay->inner_trans = t->GetComponent<UiRect>();
        overlay->Refresh();
        return t;
    }
    UiMeshData Local() {
        UiMeshData m;
        overlay->BuildMesh(m);
        return m;
    }
    // The corner radius, read off the first corner's arc start (C, then T above it).
    static float CornerRadius(const UiMeshData& m) { return m.vertices[9].position.y - m.vertices[8].position.y; }
    static int Triangles(const UiMeshData& m) { return static_cast<int>(m.indices.size()) / 3; }

    Object* overlayObject = nullptr;
    UIHollowOutImage* overlay = nullptr;
};

}  // namespace

TEST_F(HollowOut, DefaultsCutA200By100HoleWithRadius20) {
    Target({100, 100}, {200, 100});
    EXPECT_EQ(overlay->holeMin(), (Vec2{-100, -50}));
    EXPECT_EQ(overlay->holeMax(), (Vec2{100, 50}));
    EXPECT_EQ(overlay->outerMin(), (Vec2{-100, -100}));
    EXPECT_EQ(overlay->outerMax(), (Vec2{100, 100}));
    UiMeshData m = Local();
    EXPECT_EQ(m.vertices.size(), 40u);
    EXPECT_EQ(Triangles(m), 32);
    EXPECT_NEAR(CornerRadius(m), 20, 1e-4f);
    // Every corner's arc keeps its distance from its centre and ends on the next side.
    const Vec2 centres[4] = {{-80, -30}, {-80, 30}, {80, 30}, {80, -30}};
    for (int k = 0; k < 4; ++k) {
        const int c = 8 + k * 8;
        for (int i = 1; i <= 7; ++i) {
            Vec2 d = m.vertices[c + i].position - centres[k];
            EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 20, 1e-3f) << k << " " << i;
        }
    }
    EXPECT_NEAR(m.vertices[15].position.x, -80, 1e-3f);  // corner 0 ends on the bottom side
    EXPECT_NEAR(m.vertices[15].position.y, -50, 1e-3f);
    // Fan vertices carry the hole's texture coordinates, the frame (0, 0).
    EXPECT_EQ(m.vertices[3].uv, (Vec2{0, 0}));
    EXPECT_NEAR(m.vertices[8].uv.x, -100 / 200.0f + 0.5f, 1e-6f);
    EXPECT_NEAR(m.vertices[8].uv.y, -50 / 100.0f + 0.5f, 1e-6f);
    // The colour in 8-bit steps on every vertex; the canvas gets the mesh in its own units.
    EXPECT_FLOAT_EQ(m.vertices[20].color.a, 178 / 255.0f);
    const UiMeshData& drawn = overlay->Mesh();
    EXPECT_EQ(drawn.vertices[4].position, (Vec2{0, 50}));
}

TEST_F(HollowOut, TheRadiusDividesTheWidthAndIsCappedAtHalfOfIt) {
    struct Case {
        float radius;
        float expect;
        float stored;
    } cases[] = {{4, 25, 4}, {1, 50, 1}, {0, 50, 0}, {-3, 50, 0}};
    Target({100, 100}, {100, 60});
    for (const auto& c : cases) {
        overlay->Radius = c.radius;
        UiMeshData m = Local();
        EXPECT_NEAR(CornerRadius(m), c.expect, 1e-4f) << c.radius;
        EXPECT_EQ(overlay->Radius, c.stored);
        for (const UiVertex& v : m.vertices) ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    }
}

TEST_F(HollowOut, NoTriangleCountWorksAsOne) {
    Target({100, 100}, {100, 60});
    overlay->TriangleNum = 0;
    UiMeshData m = Local();
    EXPECT_EQ(overlay->TriangleNum, 1);
    EXPECT_EQ(m.vertices.size(), 8u + 4 * 3);
    EXPECT_EQ(Triangles(m), 8 + 4);
    // Corner 0: one straight cut from the arc's start above the corner to its end beside it.
    EXPECT_EQ(m.indices[24], 8);
    EXPECT_EQ(m.indices[25], 9);
    EXPECT_EQ(m.indices[26], 10);
    EXPECT_NEAR(m.vertices[10].position.x, -50 + 10, 1e-3f);
    EXPECT_NEAR(m.vertices[10].position.y, -30, 1e-3f);
}

TEST_F(HollowOut, WithoutTheHoleTwoTrianglesCoverTheRectangle) {
    Target({100, 100}, {100, 60});
    overlay->ShowHollowOut = false;
    UiMeshData m = Local();
    EXPECT_EQ(m.vertices.size(), 8u);
    EXPECT_EQ(m.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

TEST_F(HollowOut, ChildRectsStickingOutWidenTheHole) {
    Object* t = Target({100, 100}, {100, 60});
    Object* badge = Element("Badge", {0, 0}, {30, 30}, t);
    badge->GetComponent<UiRect>()->SetAnchor({1, 1});
    overlay->Refresh();
    EXPECT_EQ(overlay->holeMin(), (Vec2{-50, -30}));
    EXPECT_EQ(overlay->holeMax(), (Vec2{65, 45}));
}

TEST_F(HollowOut, WithoutATargetTheHoleKeepsItsLastBounds) {
    Object* t = Target({100, 100}, {100, 60});
    overlay->inner_trans = nullptr;
    t->GetComponent<UiRect>()->SetAnchoredPosition({20, 20});
    overlay->Refresh();
    EXPECT_EQ(overlay->holeMin(), (Vec2{-50, -30}));
    EXPECT_EQ(overlay->holeMax(), (Vec2{50, 30}));
    // A target that is gone counts as none.
    overlay->inner_trans = t->GetComponent<UiRect>();
    scene.Destroy(t);
    Frames(1);
    overlay->Refresh();
    EXPECT_EQ(overlay->holeMax(), (Vec2{50, 30}));
}

TEST_F(HollowOut, AHoleOfNoSizeIsSkippedWithoutNaN) {
    for (Vec2 size : {Vec2{0, 60}, Vec2{100, 0}, Vec2{0, 0}}) {
        Target({100, 100}, size);
        for (float radius : {10.0f, 0.0f}) {
            overlay->Radius = radius;
            UiMeshData m = Local();
            EXPECT_EQ(m.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
            for (const UiVertex& v : m.vertices) {
                EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
                EXPECT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
            }
        }
    }
}

TEST_F(HollowOut, TheMeshIsBuiltOnlyWhenAskedUnlessItFollowsItsTarget) {
    Object* t = Target({100, 100}, {100, 60});
    overlay->Mesh();
    const int built = overlay->rebuildCount();
    t->GetComponent<UiRect>()->SetAnchoredPosition({60, 70});
    Frames(5);
    Draw();
    EXPECT_EQ(overlay->rebuildCount(), built);
    EXPECT_EQ(overlay->holeMax(), (Vec2{50, 30}));
    overlay->realtimeRefresh = true;
    Frames(1);
    EXPECT_EQ(overlay->holeMin(), (Vec2{-90, -60}));
    overlay->Mesh();
    EXPECT_EQ(overlay->rebuildCount(), built + 1);
    t->GetComponent<UiRect>()->SetAnchoredPosition({130, 120});
    Frames(1);
    EXPECT_EQ(overlay->holeMin(), (Vec2{-20, -10}));
    EXPECT_EQ(overlay->Mesh().vertices[4].position, (Vec2{80, 90}));
}

TEST_F(HollowOut, TheOverlayDarkensAllButItsRoundedHole) {
    // Drawn in front of a white backdrop; the overlay comes after it among the canvas's children.
    overlayObject->SetParent(nullptr);
    Element("Backdrop", {100, 100}, {200, 200})->AddComponent<UiImage>().SetColor({1, 1, 1, 1});
    overlayObject->SetParent(canvasObject, false);
    Target({100, 100}, {100, 60});
    overlay->Radius = 4;  // corner radius 25
    Image px = Draw();
    auto at = [&px](float x, float y) { return px.At(static_cast<int>(x), 199 - static_cast<int>(y)); };
    EXPECT_TRUE(Near(at(100, 100), {1, 1, 1, 1}));      // the hole's centre
    EXPECT_TRUE(Near(at(60, 100), {1, 1, 1, 1}));       // inside, near its left side
    EXPECT_TRUE(Near(at(20, 20), {0.3f, 0.3f, 0.3f, 1}));  // outside
    EXPECT_TRUE(Near(at(52, 72), {0.3f, 0.3f, 0.3f, 1}));  // inside the box, outside the arc
    EXPECT_TRUE(Near(at(100, 128), {1, 1, 1, 1}));      // under the top side, between the arcs
}

TEST_F(HollowOut, ScenesSetItsFields) {
    Assets::AddTemplate("TplHollow", Data::Parse(R"({"name": "Guide", "components": [{"type": "UiRect", "size": [300, 200]}],
        "children": [{"name": "Hole", "components": [{"type": "UiRect", "size": [60, 40]}]},
                     {"name": "Dark", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                      {"type": "UIHollowOutImage", "color": [0, 0, 0, 0.7], "Radius": 5, "TriangleNum": 3,
                       "inner_trans": "../Hole", "realtimeRefresh": true, "ShowHollowOut": true}]}]})",
                                                 "TplHollow"));
    Object* g = scene.Instantiate("TplHollow", canvasObject);
    auto* img = g->Find("Dark")->GetComponent<UIHollowOutImage>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Radius, 5);
    EXPECT_EQ(img->TriangleNum, 3);
    EXPECT_TRUE(img->realtimeRefresh);
    ASSERT_TRUE(img->inner_trans);
    EXPECT_EQ(img->holeMax(), (Vec2{30, 20}));  // taken at creation
    EXPECT_EQ(img->outerMax(), (Vec2{150, 100}));
}
