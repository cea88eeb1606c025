// A shattered picture draws as its pieces: each piece shows the part of the texture it was cut
// from, in the picture's colour and sorting, until the pieces go.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/null/null_renderer.hpp"
#include "engine/physics/fracture.hpp"
#include "engine/render/fragment_renderer.hpp"
#include "engine/render/render_world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "render_fixture.hpp"

using namespace eng;
using testing_support::RenderTest;

namespace {

// Keeps what each draw sent.
class Recorder : public NullRenderer {
  public:
    Recorder() : NullRenderer(200, 200) {}
    void DrawGeometry(int texture, const std::vector<Vertex>& vertices,
                      const std::vector<int>& indices, BlendMode blend) override {
        NullRenderer::DrawGeometry(texture, vertices, indices, blend);
        draws.push_back(vertices);
    }
    std::vector<std::vector<Vertex>> draws;
};

class FractureDraw : public RenderTest {
  protected:
    // The test square is 100 px, one world unit.
    Fracture& Picture(Vec3 at = {}, Color c = Color::White()) {
        Object* o = scene.CreateObject("Picture");
        o->transform().SetPosition(at);
        sprite = &o->AddComponent<SpriteRenderer>();
        sprite->SetSprite("test_square");
        sprite->SetColor(c);
        auto& f = o->AddComponent<Fracture>();
        f.SetCells(7);
        f.SetLifetime(0);
        return f;
    }
    static std::vector<FragmentRenderer*> Pieces(const Fracture& f) {
        std::vector<FragmentRenderer*> out;
        for (Object* o : f.fragments()) {
            auto* g = o->GetComponent<FragmentRenderer>();
            EXPECT_NE(g, nullptr) << o->name();
            if (g) out.push_back(g);
        }
        return out;
    }
    int TrianglesDrawn() {
        NullRenderer null(200, 200);
        RenderWorld::Of(scene).Draw(null);
        return null.trianglesDrawn();
    }
    SpriteRenderer* sprite = nullptr;
};

constexpr Color kRed{1, 0, 0, 1};

TEST_F(FractureDraw, PiecesUvsCoverThePictureAsTheOutlineDoes) {
    struct Case {
        const char* what;
        bool flipX, flipY;
        Vec2 pivot;
        std::vector<Vec2> outline;  // empty: the sprite's rectangle
        float uvArea;               // the outline's share of the picture
    };
    const Case cases[] = {
        {"the whole rectangle", false, false, {0.5f, 0.5f}, {}, 1},
        {"an off-centre pivot, flipped both ways", true, true, {0.2f, 0.7f}, {}, 1},
        {"flipped across", true, false, {0, 0}, {}, 1},
        {"a concave outline inside the picture", false, false, {0.5f, 0.5f},
         {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}, {-0.5f, 0.5f}}, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Clear();
        Fracture& f = Picture();
        sprite->SetFlipX(c.flipX);
        sprite->SetFlipY(c.flipY);
        sprite->SetPivot(c.pivot);
        if (!c.outline.empty()) f.SetOutline(c.outline);
        f.Prepare();
        auto pieces = Pieces(f);
        ASSERT_GE(pieces.size(), 5u);
        float sum = 0;
        for (FragmentRenderer* p : pieces) {
            ASSERT_EQ(p->uvs().size(), p->points().size());
            EXPECT_EQ(p->triangles(), static_cast<int>(p->points().size()) - 2);
            sum += Fracture::Area(p->uvs());
            for (Vec2 uv : p->uvs()) {  // every vertex shows a point of the picture
                EXPECT_GE(uv.x, -1e-3f);
                EXPECT_LE(uv.x, 1 + 1e-3f);
                EXPECT_GE(uv.y, -1e-3f);
                EXPECT_LE(uv.y, 1 + 1e-3f);
            }
        }
        EXPECT_NEAR(sum, c.uvArea, 1e-4);
        EXPECT_NEAR(sum, Fracture::Area(f.Outline()), 1e-4);  // one unit square of picture
    }
}

TEST_F(FractureDraw, EveryPieceVertexShowsThePointOfThePictureTheSpriteDrewThere) {
    // The sprite's quad maps screen points to uvs affinely; a piece's vertex drawn at a screen
    // point must carry the uv the picture had at that point, however the sprite is flipped,
    // pivoted, turned and scaled.
    struct Case {
        bool flipX, flipY;
        Vec2 pivot;
        float turn;
        Vec3 scale;
    };
    const Case cases[] = {
        {false, false, {0.5f, 0.5f}, 0, {1, 1, 1}},
        {true, false, {0, 0}, 0, {1, 1, 1}},
        {false, true, {0.3f, 0.8f}, 0, {1, 1, 1}},
        {true, true, {0.1f, 0.6f}, 30, {1.5f, 0.7f, 1}},
        {true, false, {0.5f, 0}, -75, {-1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY
                                        << " pivot " << c.pivot.x << "," << c.pivot.y);
        scene.Clear();
        AddCamera(3);
        Fracture& f = Picture({0.4f, -0.3f, 0});
        sprite->transform().SetLocalRotation(c.turn);
        sprite->transform().SetLocalScale(c.scale);
        sprite->SetPivot(c.pivot);
        sprite->SetFlipX(c.flipX);
        sprite->SetFlipY(c.flipY);
        f.Prepare();
        Recorder picture;
        RenderWorld::Of(scene).Draw(picture);
        ASSERT_EQ(picture.draws.size(), 1u);
        const std::vector<Vertex> quad = picture.draws[0];
        ASSERT_EQ(quad.size(), 4u);
        // uv = A + (pos - p0) solved on the quad's first three corners.
        Vec2 p0 = quad[0].pos, e1 = quad[1].pos - p0, e2 = quad[3].pos - p0;
        Vec2 u0 = quad[0].uv, d1 = quad[1].uv - u0, d2 = quad[3].uv - u0;
        float det = e1.x * e2.y - e1.y * e2.x;
        ASSERT_GT(std::fabs(det), 1.0f);
        auto uvAt = [&](Vec2 pos) {
            Vec2 r = pos - p0;
            float a = (r.x * e2.y - r.y * e2.x) / det, b = (e1.x * r.y - e1.y * r.x) / det;
            return u0 + d1 * a + d2 * b;
        };
        f.Shatter();
        Recorder pieces;
        RenderWorld::Of(scene).Draw(pieces);
        ASSERT_EQ(pieces.draws.size(), f.fragments().size());
        for (const auto& draw : pieces.draws)
            for (const Vertex& v : draw) {
                Vec2 want = uvAt(v.pos);
                EXPECT_NEAR(v.uv.x, want.x, 2e-3) << v.pos.x << "," << v.pos.y;
                EXPECT_NEAR(v.uv.y, want.y, 2e-3) << v.pos.x << "," << v.pos.y;
            }
    }
}

TEST_F(FractureDraw, ShatteredPiecesDrawInsteadOfThePictureUntilDeleted) {
    AddCamera(2);
    Fracture& f = Picture();
    f.Prepare();
    int pieceTriangles = 0;
    for (FragmentRenderer* p : Pieces(f)) pieceTriangles += p->triangles();
    ASSERT_GT(pieceTriangles, 5);
    EXPECT_EQ(TrianglesDrawn(), 2);  // the picture alone while the pieces wait
    f.Shatter();
    EXPECT_EQ(TrianglesDrawn(), pieceTriangles);  // the pieces, and nothing of the picture
    f.Explode({0, 0}, 2);
    Frames(10);
    EXPECT_EQ(TrianglesDrawn(), pieceTriangles);  // still drawn while they fly
    f.DeleteFragments();
    Frames(1);
    EXPECT_EQ(TrianglesDrawn(), 0);
    EXPECT_TRUE(RenderWorld::Of(scene).SortedGraphics().empty());
}

TEST_F(FractureDraw, PiecesKeepThePicturesColourAndSortingAsAtTheShatter) {
    AddCamera(2);
    Object* back = scene.CreateObject("Back");
    auto& behind = back->AddComponent<SpriteRenderer>();
    behind.SetSprite("test_square");
    behind.SetSortingOrder(4);
    Fracture& f = Picture({0, 0, -1});
    sprite->SetSortingLayer(1);
    sprite->SetSortingOrder(3);
    f.Prepare();
    // Changed after the cut and before the shatter: the pieces look as the picture did last.
    const Color tint{0.2f, 0.6f, 0.9f, 0.8f};
    sprite->SetColor(tint);
    sprite->SetSortingOrder(-2);
    f.Shatter();
    auto pieces = Pieces(f);
    ASSERT_FALSE(pieces.empty());
    for (FragmentRenderer* p : pieces) {
        EXPECT_EQ(p->color(), tint);
        EXPECT_EQ(p->sortingLayer(), 1);
        EXPECT_EQ(p->sortingOrder(), -2);
        EXPECT_EQ(p->spriteName(), "test_square");
    }
    auto order = RenderWorld::Of(scene).SortedGraphics();
    ASSERT_EQ(order.size(), pieces.size() + 1);
    EXPECT_EQ(order.front(), &behind);  // layer 0 under the pieces' layer 1
}

TEST_F(FractureDraw, ARedSquareShatteredIsStillThereInPieces) {
    AddCamera(1);  // 100 px a unit: the square covers the middle 100 × 100 pixels
    Fracture& f = Picture({}, kRed);
    f.SetCells(9);
    f.Prepare();
    auto red = [](Color c) { return Near(c, kRed, 0.1f); };
    const int whole = Count(Draw(), red);
    ASSERT_GT(whole, 9500);
    f.Shatter();
    const eng::Image after = Draw();
    const int pieces = Count(after, red);
    EXPECT_GT(pieces, whole * 97 / 100);
    EXPECT_LE(pieces, whole + 200);  // and nowhere else
    EXPECT_TRUE(red(after.At(100, 100)));
    EXPECT_TRUE(red(after.At(55, 145)));
    EXPECT_FALSE(red(after.At(40, 100)));
}

}  // namespace
