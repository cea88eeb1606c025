// Text: colour mark-up, Chinese and English glyphs inside the label's rect, wrapping.
#include "engine/render/text.hpp"

#include <gtest/gtest.h>

#include "engine/null/null_renderer.hpp"
#include "engine/ui/ui_text.hpp"
#include "ui_fixture.hpp"

using namespace eng;
using testing_support::UiTest;

namespace {

TEST(TextMarkup, RunsCarryColourWeightAndSize) {
    auto runs = Text::ParseMarkup("受到<color=#ff0000>123</color>点<b>伤害</b><size=40>!</size><i>",
                                  Color::White(), 20);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "受到");
    EXPECT_EQ(runs[1].text, "123");
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[2].color, Color::White());
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[4].text, "!");
    EXPECT_EQ(runs[4].size, 40);
    EXPECT_EQ(runs[5].text, "<i>");
    // Tags that are not mark-up stay in the text; an unclosed colour runs to the end.
    EXPECT_EQ(Text::StripMarkup("a<i>b</color><color=#00ff00>c"), "a<i>bc");
}

TEST(TextMarkup, WrapsBetweenWordsAndChineseCharacters) {
    ASSERT_TRUE(Text::Available());
    TextStyle style;
    style.size = 20;
    style.maxWidth = 0;
    EXPECT_EQ(Text::Lines("hello world 江湖", style).size(), 1u);
    style.maxWidth = Text::Measure("hello hi", style).x - 1;
    auto lines = Text::Lines("hello hi hi", style);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "hello");
    EXPECT_EQ(lines[1], "hi hi");
    // A word longer than the line is cut between its letters.
    EXPECT_EQ(Text::Lines("hellohihello", style).size(), 2u);
    style.maxWidth = Text::Measure("江湖", style).x + 2;
    lines = Text::Lines("江湖侠客行天下", style);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "江湖");
    EXPECT_EQ(lines[3], "下");
    EXPECT_EQ(Text::Lines("a\nb", TextStyle{}).size(), 2u);
}

class LabelDraw : public UiTest {
  protected:
    // The box of the lit pixels, or an empty one.
    struct Lit {
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    };
    static Lit LitPixels(const Image& img) {
        Lit l;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.At(x, y).r + img.At(x, y).g + img.At(x, y).b > 0.3f) {
                    l.minX = std::min(l.minX, x), l.maxX = std::max(l.maxX, x);
                    l.minY = std::min(l.minY, y), l.maxY = std::max(l.maxY, y);
                    ++l.count;
                }
        return l;
    }
};

TEST_F(LabelDraw, ChineseAndEnglishGlyphsFallInsideTheRect) {
    // Rect from x 20 to 180, y (screen rows) 70 to 130.
    auto& label = Element("Label", {100, 100}, {160, 60})->AddComponent<UiText>();
    label.SetFontSize(20);
    label.SetWrap(false);
    label.SetText("江湖 Jianghu");
    Lit lit = LitPixels(Draw());
    EXPECT_GT(lit.count, 150);
    EXPECT_GE(lit.minX, 20);
    EXPECT_LE(lit.maxX, 180);
    EXPECT_GE(lit.minY, 70);
    EXPECT_LE(lit.maxY, 130);
    // Only the English text: fewer glyph pixels, still inside.
    label.SetText("Jianghu");
    EXPECT_LT(LitPixels(Draw()).count, lit.count);
    // Marked-up red is red on screen.
    label.SetText("<color=#ff0000>江湖</color>");
    Image img = Draw();
    EXPECT_GT(Count(img, [](Color c) { return c.r > 0.6f && c.g < 0.2f; }), 30);
    EXPECT_EQ(Count(img, [](Color c) { return c.g > 0.6f; }), 0);
}

TEST_F(LabelDraw, WrappingKeepsGlyphsInsideTheWidth) {
    auto& label = Element("Label", {100, 100}, {80, 180})->AddComponent<UiText>();
    label.SetFontSize(18);
    label.SetText("天下武功唯快不破 the quick brown fox");
    label.SetWrap(false);
    Lit wide = LitPixels(Draw());
    EXPECT_TRUE(wide.minX < 60 || wide.maxX > 140);  // unwrapped it runs past the rect
    label.SetWrap(true);
    Lit lit = LitPixels(Draw());
    EXPECT_GE(lit.minX, 60);
    EXPECT_LE(lit.maxX, 140);
    EXPECT_GT(lit.maxY - lit.minY, 3 * 18);  // several lines
    EXPECT_LE(label.PreferredSize().x, 80.5f);
}

TEST_F(LabelDraw, OutlineAndFadeChangeThePixels) {
    auto& label = Element("Label", {100, 100}, {180, 60})->AddComponent<UiText>();
    label.SetFontSize(24);
    label.SetColor({1, 1, 1, 1});
    label.SetText("999");
    AddCamera(1.0f, {0, 0, 1, 1});  // a blue sky behind the label
    int plain = Count(Draw(), [](Color c) { return c.b < 0.5f; });
    label.SetOutline(2, Color::Black());
    int outlined = Count(Draw(), [](Color c) { return c.b < 0.5f; });
    EXPECT_GT(outlined, plain);
    label.SetOutline(0, Color::Black());
    label.SetAlpha(0);
    EXPECT_EQ(Count(Draw(), [](Color c) { return c.b < 0.9f; }), 0);
}

}  // namespace

namespace {

TEST_F(LabelDraw, ALabelGivesItsTextureBackToTheRendererThatHoldsIt) {
    // A headless game draws with the null renderer and a capture with an off-screen one: a
    // label last drawn into the capture, then destroyed, frees its texture there.
    auto headless = std::make_unique<NullRenderer>();
    Renderer::SetCurrent(headless.get());
    auto* sdl = static_cast<SdlRenderer*>(renderer.get());
    const std::size_t before = sdl->textureCount();
    Object* o = Element("Label", {100, 100}, {160, 60});
    auto& label = o->AddComponent<UiText>();
    label.SetText("江湖 Jianghu");
    Draw();
    EXPECT_EQ(sdl->textureCount(), before + 1);
    scene.Destroy(o);
    Frames(1);
    EXPECT_EQ(sdl->textureCount(), before);
    Renderer::SetCurrent(renderer.get());
}

}  // namespace
