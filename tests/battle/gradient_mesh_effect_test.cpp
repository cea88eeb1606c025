// The gradient mesh effect: vertex colours from a ramp along one axis of a UI graphic.
#include "battle/ui/gradient_mesh_effect.hpp"

#include <gtest/gtest.h>

#include "engine/core/assets.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui_fixture.hpp"

using namespace eng;
using testing_support::UiTest;

namespace {

// The two ends share no colour channel, so a vertex or pixel shows at once which end of the ramp
// it took.
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// Sets positions only. Colours are left to the graphic and the effect, which is what the tests
// look at.
std::vector<UiVertex> At(std::initializer_list<Vec2> points) {
    std::vector<UiVertex> out;
    for (Vec2 p : points) {
        UiVertex v;
        v.position = p;
        out.push_back(v);
    }
    return out;
}

// Works on vertex colours read back from the mesh, which are exact, and draws pixels only where
// the screen result matters.
class GradientMesh : public UiTest {
  protected:
    // A custom mesh of three vertices at heights 0, 50 and 100 (x 0, 50, 100) on one triangle.
    UiMesh& Fan(Object*& o) {
        // The object goes back through the parameter so that a test can add the effect to it after
        // the mesh. The base colour is green, which the red and blue ramp never produces, so an
        // untouched vertex stands out.
        o = Element("Fan", {100, 100}, {100, 100});
        auto& m = o->AddComponent<UiMesh>();
        m.SetColor({0, 1, 0, 1});
        m.SetMesh(At({{0, 0}, {50, 50}, {100, 100}}), {0, 1, 2});
        return m;
    }
    // Alpha gets its own comparison. The tolerance of 1e-6 is far below one 8-bit step, 1/255 ≈
    // 0.0039, so neighbouring channel values count as different.
    static bool Same(Color a, Color b) { return Near(a, b, 1e-6f) && std::fabs(a.a - b.a) < 1e-6f; }
};

}  // namespace

TEST_F(GradientMesh, ARedToBlueRampRunsUpATextWhateverItsColour) {
    if (!Text::Available()) GTEST_SKIP() << "no font";
    Object* o = Element("Title", {100, 100}, {190, 120});
    auto& text = o->AddComponent<UiText>();
    text.SetText("江湖江湖");
    text.SetFontSize(60);
    text.SetColor({0, 1, 0, 1});  // green glyphs would turn black under a red or blue multiply
    auto& fx = o->AddComponent<GradientMeshEffect>();
    fx.gradient = ColorGradient::Between(kRed, kBlue);
    Image px = Draw();
    const UiMeshData& m = text.Mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    for (const UiVertex& v : m.vertices) {
        // The first vertex is taken as a bottom corner, and the vertices at its height form the
        // lower edge. That edge takes the start of the ramp and the other the end.
        bool bottom = v.position.y == m.vertices[0].position.y;
        EXPECT_TRUE(Same(v.color, bottom ? kRed : kBlue)) << v.position.y;
    }
    // On screen: reddish glyphs low down, bluish ones high up, and no green anywhere.
    int topBlue = 0, bottomRed = 0, green = 0;
    // Pixel rows count downwards while mesh heights count upwards, so rows below 100 are the upper
    // half of the title, which is centred on 100. Counting pixels with loose limits keeps the test
    // independent of the exact glyph shapes.
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            Color c = px.At(x, y);
            if (c.g > 0.3f) ++green;
            if (y < 100 && c.b > 0.4f && c.b > c.r) ++topBlue;
            if (y > 100 && c.r > 0.4f && c.r > c.b) ++bottomRed;
        }
    EXPECT_GT(topBlue, 50);
    EXPECT_GT(bottomRed, 50);
    EXPECT_EQ(green, 0);
}

// Rounding halves up would turn 126.5 into 127. Going to the even neighbour gives 126 there and
// 128 for 127.5, so the two channels together tell the rules apart.
TEST_F(GradientMesh, ChannelsRoundHalvesToEven) {
    Object* o = nullptr;
    UiMesh& mesh = Fan(o);
    auto& fx = o->AddComponent<GradientMeshEffect>();
    fx.gradient = ColorGradient::Between({126.5f / 255, 127.5f / 255, 0, 1}, {0, 0, 0, 0});
    const UiMeshData& m = mesh.Mesh();
    EXPECT_FLOAT_EQ(m.vertices[0].color.r, 126 / 255.0f);
    EXPECT_FLOAT_EQ(m.vertices[0].color.g, 128 / 255.0f);
    // Halfway up: every channel at half its span, 0.5 × 255 = 127.5 → 128.
    EXPECT_FLOAT_EQ(m.vertices[1].color.a, 128 / 255.0f);
}

// The ramp is read at the height's share of the mesh minus the offset: 0, 0.5 and 1 become -0.5, 0
// and 0.5. Positions before the first key are held there and do not wrap round.
TEST_F(GradientMesh, AnOffsetShiftsEveryReadingDownTheRamp) {
    Object* o = nullptr;
    UiMesh& mesh = Fan(o);
    auto& fx = o->AddComponent<GradientMeshEffect>();
    fx.gradient = ColorGradient({{0, kRed}, {0.5f, {0, 1, 0, 1}}, {1, kBlue}});
    fx.Offset = 0.5f;
    // Offset is a plain field, so writing it tells the graphic nothing; this call asks for the
    // mesh to be rebuilt with the new value.
    fx.SetGraphicDirty();
    const UiMeshData& m = mesh.Mesh();
    EXPECT_TRUE(Same(m.vertices[0].color, kRed));     // at -0.5: held at the first key
    EXPECT_TRUE(Same(m.vertices[1].color, kRed));     // at 0
    EXPECT_TRUE(Same(m.vertices[2].color, {0, 1, 0, 1}));  // at 0.5
}

// The bar is 100 wide around x = 100, so its corners lie at 50 and 150. Pixel 55 is about 5 %
// along, where red is still near 0.95, hence the limit of 0.8.
TEST_F(GradientMesh, TheHorizontalAxisReadsX) {
    Object* o = Element("Bar", {100, 100}, {100, 10});
    auto& img = o->AddComponent<UiImage>();
    auto& fx = o->AddComponent<GradientMeshEffect>();
    fx.GradientType = GradientAxis::Horizontal;
    fx.gradient = ColorGradient::Between(kRed, kBlue);
    img.SetDirty();
    const UiMeshData& m = img.Mesh();
    for (const UiVertex& v : m.vertices) EXPECT_TRUE(Same(v.color, v.position.x < 100 ? kRed : kBlue));
    Image px = Draw();
    EXPECT_GT(px.At(55, 100).r, 0.8f);
    EXPECT_GT(px.At(145, 100).b, 0.8f);
}

// The effect has to check its own state, since a direct ModifyMesh call does not pass through the
// graphic's rebuild.
TEST_F(GradientMesh, AnInactiveEffectLeavesTheMeshAlone) {
    Object* o = nullptr;
    UiMesh& mesh = Fan(o);
    auto& fx = o->AddComponent<GradientMeshEffect>();
    fx.gradient = ColorGradient::Between(kRed, kBlue);
    fx.SetEnabled(false);
    mesh.SetDirty();
    for (const UiVertex& v : mesh.Mesh().vertices) EXPECT_TRUE(Same(v.color, {0, 1, 0, 1}));
    // Called straight, as the graphic would: still nothing.
    UiMeshData copy = mesh.Mesh();
    fx.ModifyMesh(copy, {});
    for (const UiVertex& v : copy.vertices) EXPECT_TRUE(Same(v.color, {0, 1, 0, 1}));
    // Switching it back on shows that the green above came from the disabled state and not from an
    // effect that was never connected.
    fx.SetEnabled(true);
    mesh.SetDirty();
    EXPECT_TRUE(Same(mesh.Mesh().vertices[2].color, kBlue));
}

// All heights are equal, so the span is 0 and a share of it would be 0/0. The share counts as 0
// instead, and the offset of -0.5 moves the reading to 0.5: 127.5 rounds to 128 in both red and
// blue.
TEST_F(GradientMesh, AFlatMeshTakesTheRampAtMinusTheOffset) {
    Object* o = Element("Line", {100, 100}, {100, 100});
    auto& mesh = o->AddComponent<UiMesh>();
    mesh.SetMesh(At({{0, 10}, {50, 10}, {100, 10}}), {0, 1, 2});
    auto& fx = o->AddComponent<GradientMeshEffect>();
    fx.gradient = ColorGradient::Between(kRed, kBlue);
    fx.Offset = -0.5f;
    fx.SetGraphicDirty();
    for (const UiVertex& v : mesh.Mesh().vertices) {
        EXPECT_FLOAT_EQ(v.color.r, 128 / 255.0f);
        EXPECT_FLOAT_EQ(v.color.b, 128 / 255.0f);
    }
}

// Loads the effect from template data, with the axis given by name and the ramp as a list of keys.
TEST_F(GradientMesh, ScenesSetAxisOffsetAndRamp) {
    Assets::AddTemplate("TplGradientMesh", Data::Parse(R"({"components": [{"type": "UiRect", "size": [100, 40]},
        {"type": "UiImage", "imageType": "Sliced", "sprite": "ui_panel"}, {"type": "GradientMeshEffect", "GradientType": "Horizontal", "Offset": 0.25,
         "gradient": [{"time": 0, "color": "#ffd700"}, {"time": 1, "color": "#c0392b"}]}]})",
                                                       "TplGradientMesh"));
    Object* o = scene.Instantiate("TplGradientMesh", canvasObject);
    EXPECT_EQ(o->GetComponent<UiImage>()->type(), UiImage::Type::Sliced);
    auto* fx = o->GetComponent<GradientMeshEffect>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GradientType, GradientAxis::Horizontal);
    EXPECT_FLOAT_EQ(fx->Offset, 0.25f);
    EXPECT_EQ(fx->gradient.keys().size(), 2u);
    // Registering a template with an unknown axis is accepted; the error comes when it is
    // instantiated and the field is read.
    Assets::AddTemplate("TplGradientBad", Data::Parse(R"({"components": [{"type": "GradientMeshEffect",
        "GradientType": "Diagonal"}]})", "TplGradientBad"));
    EXPECT_THROW(scene.Instantiate("TplGradientBad"), FieldError);
}
