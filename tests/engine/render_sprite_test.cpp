// World drawing: sprites from SVG files, depth order, tint, flash, bounds, cameras.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/render/line_effect.hpp"
#include "engine/null/null_renderer.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite_asset.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/core/time.hpp"
#include "render_fixture.hpp"

using namespace eng;
using testing_support::RenderTest;

namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

class SpriteDraw : public RenderTest {
  protected:
    // The scale applies to x and y only. The returned reference belongs to an object in the scene,
    // so it must not be used after scene.Clear() or after that object is destroyed.
    SpriteRenderer& Square(const char* name, Vec3 pos, Color c, float scale = 1) {
        Object* o = scene.CreateObject(name);
        o->transform().SetPosition(pos);
        o->transform().SetLocalScale({scale, scale, 1});
        auto& s = o->AddComponent<SpriteRenderer>();
        s.SetSprite("test_square");
        s.SetColor(c);
        return s;
    }
};

// The square picture is 100 px, one world unit; the camera shows 2 units over 200 px.
TEST_F(SpriteDraw, OverlappingSpritesDrawInSortOrder) {
    struct Case {
        const char* what;
        float redZ, blueZ;
        int redOrder, blueOrder;
        int redLayer, blueLayer;
        Color expected;
    };
    // A smaller z lies nearer the viewer, and the sorting order outranks it: in the third row red
    // is nearer at z -1, yet blue wins with order 1 against 0.
    const Case cases[] = {
        {"smaller z is in front", 0, -1, 0, 0, 0, 0, kBlue},
        {"larger z is behind", -1, 0, 0, 0, 0, 0, kRed},
        {"order beats depth", -1, 0, 0, 1, 0, 0, kBlue},
        {"layer beats order", 0, -1, 5, 0, 1, 0, kRed},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty scene, otherwise the camera and squares of the case
        // before would be drawn as well.
        scene.Clear();
        AddCamera(1.0f);
        // With 100 px per unit, red covers x 25 to 125 and blue 75 to 175. They share 75 to 125,
        // so the samples at 30, 100 and 170 hit red alone, the overlap and blue alone.
        auto& red = Square("Red", {-0.25f, 0, c.redZ}, kRed);
        auto& blue = Square("Blue", {0.25f, 0, c.blueZ}, kBlue);
        red.SetSortingOrder(c.redOrder);
        blue.SetSortingOrder(c.blueOrder);
        red.SetSortingLayer(c.redLayer);
        blue.SetSortingLayer(c.blueLayer);
        Image img = Draw();
        EXPECT_TRUE(Near(img.At(100, 100), c.expected)) << c.what;    // the overlap
        EXPECT_TRUE(Near(img.At(30, 100), kRed)) << c.what;           // red alone
        EXPECT_TRUE(Near(img.At(170, 100), kBlue)) << c.what;         // blue alone
        EXPECT_TRUE(Near(img.At(100, 5), Color::Black())) << c.what;  // above both
    }
}

TEST_F(SpriteDraw, TintColoursTheSpriteAndFlashWhitensIt) {
    AddCamera(1.0f);
    auto& s = Square("Tinted", {0, 0, 0}, {0.2f, 0.6f, 0.4f, 1});
    EXPECT_TRUE(Near(Draw().At(100, 100), {0.2f, 0.6f, 0.4f, 1}));
    // The tint multiplies the sprite's colour channel by channel: red goes from 0.2 × 0.5 to 0.1,
    // while green and blue are multiplied by 1 and stay.
    s.SetMaterialColor(SpriteRenderer::kTint, {0.5f, 1, 1, 1});
    EXPECT_TRUE(Near(Draw().At(100, 100), {0.1f, 0.6f, 0.4f, 1}));
    s.SetMaterialFloat(SpriteRenderer::kFlash, 1);
    // A flash of 1 replaces both colour and tint with white.
    EXPECT_TRUE(Near(Draw().At(100, 100), Color::White()));
    s.SetColor({1, 1, 1, 0.5f});
    // Material values stay set between draws, so flash and tint are put back before the alpha is
    // checked on its own.
    s.SetMaterialFloat(SpriteRenderer::kFlash, 0);
    s.SetMaterialColor(SpriteRenderer::kTint, Color::White());
    // Half transparent white over black is mid grey.
    EXPECT_TRUE(Near(Draw().At(100, 100), {0.5f, 0.5f, 0.5f, 1}, 0.04f));
}

TEST_F(SpriteDraw, SpriteFollowsScaleRotationAndPivot) {
    AddCamera(1.0f);
    auto& s = Square("S", {0, 0, 0}, kGreen, 0.5f);  // half a unit: 50 px wide
    s.SetPivot({0, 0});                              // bottom-left corner at the origin
    Image img = Draw();
    // Image rows count downwards. With its corner at the centre pixel, the square covers x 100 to
    // 150 and y 50 to 100, so a point above the centre has the smaller y.
    EXPECT_TRUE(Near(img.At(125, 75), kGreen));  // up and to the right of the centre
    EXPECT_TRUE(Near(img.At(75, 125), Color::Black()));
    // The turn is about the pivot, not the middle of the picture, so the square moves to x 50 to
    // 100 and y 100 to 150.
    s.object().transform().SetRotation(180);  // now it hangs down-left
    img = Draw();
    EXPECT_TRUE(Near(img.At(75, 125), kGreen));
    EXPECT_TRUE(Near(img.At(125, 75), Color::Black()));
}

TEST_F(SpriteDraw, BoundsComeFromTheSvgFileHeadless) {
    SpriteAsset a =
        SpriteAsset::Parse(R"(<svg width="250px" height="50" data-border="1 2 3 4">)", "inline");
    EXPECT_EQ(a.pixelWidth, 250);
    EXPECT_EQ(a.pixelHeight, 50);
    EXPECT_FLOAT_EQ(a.borderTop, 4);
    SpriteAsset b = SpriteAsset::Parse(R"(<svg xmlns="x" viewBox="0 0 64 32">)", "inline");
    // 100 px make one world unit, so a 64 × 32 viewBox measures 0.64 × 0.32.
    EXPECT_EQ(b.WorldSize(), Vec2(0.64f, 0.32f));
    EXPECT_THROW(SpriteAsset::Parse("<svg>", "empty"), AssetError);

    // With no current renderer, the bounds below must come from the picture's header and the
    // transform alone.
    Renderer::SetCurrent(nullptr);
    auto& s = Square("S", {0, 0, 0}, kGreen, 2);
    EXPECT_EQ(s.BoundsSize(), Vec2(2, 2));
    s.object().transform().SetLocalScale({-3, 1, 1});  // a mirror keeps a positive size
    EXPECT_EQ(s.BoundsSize(), Vec2(3, 1));
    s.SetDrawMode(SpriteRenderer::DrawMode::Tiled);
    s.SetSize({4, 0.5f});
    // In tiled mode the draw size replaces the picture's size and is still scaled: 4 × |-3| = 12
    // wide and 0.5 × 1 high.
    EXPECT_EQ(s.BoundsSize(), Vec2(12, 0.5f));
    EXPECT_THROW(s.SetSprite("no_such_sprite"), AssetError);
}

TEST_F(SpriteDraw, TiledSpriteCoversItsDrawSize) {
    AddCamera(1.0f);
    auto& s = Square("Beam", {0, 0, 0}, kRed);
    s.SetDrawMode(SpriteRenderer::DrawMode::Tiled);
    s.SetSize({1.5f, 0.2f});  // 150 × 20 px, one and a half pictures
    Image img = Draw();
    int red = Count(img, [](Color c) { return c.r > 0.9f && c.g < 0.1f; });
    // The expected area is 3000 px, and the twentieth allowed either way is 150 px, which leaves
    // room for edge pixels.
    EXPECT_NEAR(red, 150 * 20, 150 * 20 / 20);
}

TEST_F(SpriteDraw, CameraMapsWorldToScreenAndBack) {
    Camera& cam = AddCamera(1.0f);
    cam.object().transform().SetPosition({3, -1, -10});
    EXPECT_EQ(cam.WorldToScreen({3, -1, 0}), Vec2(100, 100));
    // One unit right of and above the camera is 100 px from the centre on both axes. Screen y
    // grows upwards here, unlike the rows of an Image, and the z of 5 does not change the result.
    EXPECT_EQ(cam.WorldToScreen({4, 0, 5}), Vec2(200, 200));
    // (50, 150) lies half a unit left of and above the centre, so the camera's (3, -1) becomes
    // (2.5, -0.5).
    Vec3 back = cam.ScreenToWorld({50, 150});
    EXPECT_FLOAT_EQ(back.x, 2.5f);
    EXPECT_FLOAT_EQ(back.y, -0.5f);
    EXPECT_EQ(Camera::Main(scene), &cam);
}

// A sprite's corners are mapped once per draw, each level's turn measured once: they land
// exactly where TransformPoint and WorldToPixel put them, through chains of any depth.
TEST_F(SpriteDraw, CornersMappedPerDrawLandExactlyWhereEachPointWould) {
    Camera& cam = AddCamera(3.7f);
    cam.object().transform().SetPosition({1.3f, -0.7f, -10});
    for (int depth : {1, 3, 20}) {
        SCOPED_TRACE(depth);
        Object* at = nullptr;
        for (int i = 0; i < depth; ++i) {
            Object* o = scene.CreateObject("L" + std::to_string(i));
            if (at) o->SetParent(at, false);
            // The local values are set after parenting, so they describe each level relative to
            // its parent.
            o->transform().SetLocalPosition({0.37f * i - 1.1f, 0.21f * i, 0.5f});
            o->transform().SetLocalRotation(17.3f * i + 5.5f);
            // Odd levels are mirrored in y, which puts flips between the turns. The x scale
            // shrinks from 1.1 to 0.53 at level 19, so no level collapses to zero width.
            o->transform().SetLocalScale({1.1f - 0.03f * i, i % 2 ? -0.9f : 1.05f, 1});
            at = o;
        }
        const Transform& tf = at->transform();
        // Both maps are built once the chain and the camera have their final values, and then
        // serve every test point.
        const Transform::PointMap toWorld(tf);
        const Camera::PixelMap toPixel = cam.PixelMapping();
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-0.5f, 0.75f, 0}, Vec3{1.25f, -2.5f, 0.3f},
                       Vec3{-3.1f, -0.01f, 0}}) {
            const Vec3 world = tf.TransformPoint(p);
            EXPECT_EQ(toWorld(p), world);
            EXPECT_EQ(toPixel(world), cam.WorldToPixel(world));
        }
    }
}

TEST_F(SpriteDraw, SameSceneDrawsHeadlessWithTheNullRenderer) {
    AddCamera(1.0f);
    Square("A", {0, 0, 0}, kRed);
    Square("B", {0.2f, 0, -1}, kBlue);
    NullRenderer null(200, 200);
    RenderWorld::Of(scene).Draw(null);
    // Each sprite is two triangles, so two sprites make four and the background adds none.
    EXPECT_EQ(null.trianglesDrawn(), 4);
    auto order = RenderWorld::Of(scene).SortedGraphics();
    ASSERT_EQ(order.size(), 2u);
    // The sorted list runs from back to front: A at z 0 comes before B at z -1, which is drawn
    // over it.
    EXPECT_EQ(order[0]->object().name(), "A");
}

TEST_F(SpriteDraw, ACrowdOfSpritesComingAndGoingKeepsItsArrivalOrder) {
    // Equal sort keys draw in the order the sprites arrived; switching one off takes it out
    // and switching it on again puts it at the back, also after the list was tidied.
    std::vector<SpriteRenderer*> all;
    for (int i = 0; i < 300; ++i)
        all.push_back(&Square(("S" + std::to_string(i)).c_str(), {0, 0, 0}, kRed));
    // Two in three go (enough for the list to be tidied); the first ones stay where they are.
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 1) all[static_cast<std::size_t>(i)]->SetEnabled(i < 6);
    // S9 was among the 196 switched off, so it comes back at the end of the list. S13 was still
    // on, so destroying it leaves a gap in the middle. The expected list is the 103 others in
    // number order, then S9.
    all[9]->SetEnabled(true);
    scene.Destroy(&all[13]->object());
    Frames(1);
    // The list is fetched anew on each call, so the second comparison sees the effect of the last
    // SetEnabled.
    auto names = [&] {
        std::vector<std::string> out;
        for (WorldGraphic* g : RenderWorld::Of(scene).SortedGraphics())
            out.push_back(g->object().name());
        return out;
    };
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i)
        if ((i % 3 == 1 || i < 6) && i != 13) expected.push_back("S" + std::to_string(i));
    expected.push_back("S9");
    EXPECT_EQ(names(), expected);
    all[9]->SetEnabled(true);  // already in: nothing changes
    EXPECT_EQ(names(), expected);
}

TEST_F(SpriteDraw, TemplateDeclaresSpriteAndSorting) {
    Assets::AddTemplate("painted", Data::Parse(R"({"name": "Painted", "components": [
        {"type": "SpriteRenderer", "sprite": "test_square", "color": [0, 1, 0, 1],
         "sortingLayer": "Effect", "sortingOrder": 3, "flipX": true}]})",
                                               "test"));
    Object* o = scene.Instantiate("painted");
    auto* s = o->GetComponent<SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->spriteName(), "test_square");
    // The template gives the layer by name, and "Effect" resolves to layer 2.
    EXPECT_EQ(s->sortingLayer(), 2);
    EXPECT_EQ(s->sortingOrder(), 3);
    EXPECT_TRUE(s->flipX());
    // Registering a template with an unknown picture passes. The error appears only when the
    // template is instantiated.
    Assets::AddTemplate("badsprite", Data::Parse(R"({"name": "Bad", "components": [
        {"type": "SpriteRenderer", "sprite": "missing_picture"}]})",
                                                 "test"));
    EXPECT_ANY_THROW(scene.Instantiate("badsprite"));
}

TEST_F(SpriteDraw, LineEffectFollowsItsEndsWithWidthMultiplier) {
    AddCamera(1.0f);
    Object* a = scene.CreateObject("A");
    Object* b = scene.CreateObject("B");
    a->transform().SetPosition({-0.8f, 0, 0});
    b->transform().SetPosition({0.8f, 0, 0});
    auto& line = scene.CreateObject("Bolt")->AddComponent<LineEffect>();
    line.SetEnds(a, b);
    line.SetWidth(0.1f);  // 10 px
    line.SetColor(kGreen);
    // The line crosses column 100, so the green pixels in that column give its thickness. The
    // measure suits a level line, since a slanted one would cut the column at an angle and count
    // more.
    auto thick = [&] {
        Image img = Draw();
        int n = 0;
        for (int y = 0; y < img.height; ++y) n += img.At(100, y).g > 0.9f;
        return n;
    };
    EXPECT_NEAR(thick(), 10, 1);
    // The multiplier scales the set width instead of replacing it: 0.1 × 3 units is 30 px.
    line.SetWidthMultiplier(3);
    EXPECT_NEAR(thick(), 30, 1);
    b->transform().SetPosition({0.8f, 0.8f, 0});
    // The points are taken from the end objects when asked for, so the move shows without running
    // a frame.
    EXPECT_EQ(line.Points().back(), Vec3(0.8f, 0.8f, 0));
    scene.Destroy(b);
    // Once an end object is gone, the line has no points and draws nothing. It does not keep the
    // last position.
    Frames(1);
    EXPECT_TRUE(line.Points().empty());
    EXPECT_EQ(thick(), 0);
}

TEST_F(SpriteDraw, LineEffectEndsSitAtTheirOffsetsAndFollowTheirObjects) {
    Object* a = scene.CreateObject("A");
    Object* b = scene.CreateObject("B");
    a->transform().SetPosition({-2, 0, 0});
    b->transform().SetPosition({3, 1, 0});
    auto& line = scene.CreateObject("Bolt")->AddComponent<LineEffect>();
    line.SetEnds(a, b, {0, 0.5f, 0}, {0, 0.25f, 0});
    line.SetSegments(4, 0.3f);
    std::vector<Vec3> pts = line.Points();
    // Four segments have five points. The first and last sit exactly on object position plus
    // offset, here (3, 1) + (0, 0.25).
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts.front(), Vec3(-2, 0.5f, 0));
    EXPECT_EQ(pts.back(), Vec3(3, 1.25f, 0));
    b->transform().SetPosition({4, 2, 0});
    EXPECT_EQ(line.Points().back(), Vec3(4, 2.25f, 0));
}

TEST_F(SpriteDraw, ParticlesEmitFlyAndDie) {
    AddCamera(1.0f);
    auto& p = scene.CreateObject("Sparks")->AddComponent<ParticleEmitter>();
    // With no steady rate, the burst is the only source, so the count can be checked exactly.
    p.SetRate(0);
    p.SetBurst(8);
    p.SetLifetime(0.5f);
    p.SetSpeed(1);
    p.SetDirection(90, 0);
    p.SetColors(kRed, kRed);
    Frames(1);  // Start plays the burst
    EXPECT_EQ(p.particleCount(), 8);
    Frames(15);
    // Fifteen frames are about a quarter of a second. At speed 1 and direction 90, straight up,
    // the particle has risen about 0.25 units.
    EXPECT_GT(p.particles()[0].position.y, 0.2f);
    EXPECT_GT(Count(Draw(), [](Color c) { return c.r > 0.9f; }), 0);
    Time::timeScale = 0;  // frozen with the battle
    // Sixty running frames would outlast the 0.5 s lifetime, so a count still at 8 shows that
    // ageing follows the time scale.
    Frames(60);
    EXPECT_EQ(p.particleCount(), 8);
    Time::timeScale = 1;
    // Thirty more running frames on top of the earlier ones take every particle past its lifetime.
    Frames(30);
    EXPECT_EQ(p.particleCount(), 0);
}

}  // namespace
