// The painted background: colour stops eased by a curve into a picture of the screen's size.
#include "battle/ui/bg_gradient_mult.hpp"

#include <gtest/gtest.h>

#include "engine/core/assets.hpp"
#include "engine/core/input.hpp"
#include "engine/render/runtime_sprite.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_asset.hpp"
#include "engine/ui_fixture.hpp"

using namespace eng;
using testing_support::UiTest;

namespace {

// Tests put a BgGradientMult next to a UiImage, have it paint, and compare the pixels or the
// colours from Evaluate() with values worked out by hand. Painting happens on the first frame, on
// a number key, or directly through BuildTexture(), and takes the picture's size from Screen, so a
// test sets the screen size before it paints. The result is a runtime sprite under one fixed name,
// which the helpers look up and the destructor clears so that it does not reach the next test.
class Background : public UiTest {
  protected:
    ~Background() override { RuntimeSprite::Clear(); }
    // The image is added before the gradient, so it is already on the object when the gradient
    // arrives, and it is kept in the fixture for checks on the sprite name.
    BgGradientMult& Make() {
        Object* o = Element("Sky", {100, 100}, {200, 200});
        image = &o->AddComponent<UiImage>();
        return o->AddComponent<BgGradientMult>();
    }
    // Looks the sprite up by name on every call, so that after a repaint the tests read the
    // current picture. Something must have been painted first.
    static const Image& Painted() { return *SpriteAsset::Get(BgGradientMult::kSpriteName).pixels; }
    // A pixel with rows counted from the bottom, as 8-bit channels.
    static std::array<int, 4> Px(int x, int yFromBottom) {
        const Image& img = Painted();
        // Rows are stored from the top down, so in a picture 30 high, row 0 from the bottom is
        // stored row 29.
        const std::uint8_t* p = img.Pixel(x, img.height - 1 - yFromBottom);
        return {p[0], p[1], p[2], p[3]};
    }
    // Converts with the same rounding as the painter, which allows exact comparison of bytes.
    static std::array<int, 4> Bytes(Color c) {
        return {ColorChannelByte(c.r), ColorChannelByte(c.g), ColorChannelByte(c.b), ColorChannelByte(c.a)};
    }
    // Press and release each get an input frame of their own, so one call counts as one press and
    // the same key can be pressed again later.
    void Press(Key k) {
        Input::InjectKey(k, true);
        InputFrame();
        Input::InjectKey(k, false);
        InputFrame();
    }
    // Null until Make() runs; the object in the scene owns the component.
    UiImage* image = nullptr;
};

}  // namespace

TEST_F(Background, TheDefaultRunsFromWhiteAtTheBottomToNearlyBlackAtTheTop) {
    // Unequal sides make a swap of width and height show up.
    Screen::SetSize(40, 30);
    BgGradientMult& bg = Make();
    Frames(1);
    EXPECT_EQ(bg.buildCount(), 1);
    EXPECT_EQ(image->sprite(), BgGradientMult::kSpriteName);
    ASSERT_EQ(Painted().width, 40);
    ASSERT_EQ(Painted().height, 30);
    EXPECT_EQ(Px(0, 0), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(Px(39, 0), Px(0, 0));
    // The top row sits at 29/30: the smooth step there is just short of 1.
    const float p = 29.0f / 30.0f, u = 3 * p * p - 2 * p * p * p;
    // Here u is about 0.9967, which leaves 0.0033 * 255, or about 0.8. That must become a byte
    // above 0, so the top row is nearly black but not black.
    const int top = ColorChannelByte(1 - u);
    EXPECT_GT(top, 0);
    EXPECT_EQ(Px(17, 29), (std::array<int, 4>{top, top, top, 255}));
    EXPECT_EQ(Px(17, 15)[0], ColorChannelByte(0.5f));  // halfway up, half grey
    // Neighbouring rows may be equal, because the curve is flat near both ends and changes there
    // by less than one byte step.
    for (int y = 1; y < 30; ++y) EXPECT_LE(Px(5, y)[0], Px(5, y - 1)[0]) << y;
    const SpriteAsset& s = SpriteAsset::Get(BgGradientMult::kSpriteName);
    EXPECT_EQ(s.pivot, (Vec2{0.5f, 0.5f}));
}

TEST_F(Background, StopsAreEasedByTheCurveAndWhiteLiesOutsideThem) {
    BgGradientMult& bg = Make();
    // A stop is its ratio followed by red, green, blue and alpha, so these are red at 0, green at
    // 0.5 and blue at 1.
    bg.gradientColorNodeList = {{0, 1, 0, 0, 1}, {0.5f, 0, 1, 0, 1}, {1, 0, 0, 1, 1}};
    EXPECT_EQ(bg.Evaluate(0.5f), (Color{0, 1, 0, 1}));
    EXPECT_EQ(bg.Evaluate(0), (Color{1, 0, 0, 1}));
    Color quarter = bg.Evaluate(0.25f);  // the smooth step at 0.5 is 0.5
    EXPECT_FLOAT_EQ(quarter.r, 0.5f);
    EXPECT_FLOAT_EQ(quarter.g, 0.5f);
    // The last stop's own ratio already counts as outside, so the result is white and not the blue
    // set there.
    EXPECT_EQ(bg.Evaluate(1), Color::White());
    EXPECT_EQ(bg.Evaluate(1.5f), Color::White());
    EXPECT_EQ(bg.Evaluate(-1), (Color{1, 0, 0, 1}));  // eased from below 0 to the first stop
    bg.gradientCurve = AnimationCurve::Linear(0, 0, 1, 1);
    // 0.1 lies 0.2 of the way to the stop at 0.5, so a straight curve leaves 0.8 of the red. The
    // smooth step would leave about 0.896, which shows that the new curve is in use.
    EXPECT_NEAR(bg.Evaluate(0.1f).r, 0.8f, 1e-5f);
    // Two stops at one ratio: the later colour from there on, never NaN.
    bg.gradientColorNodeList = {{0, 1, 0, 0, 1}, {0.5f, 0, 1, 0, 1}, {0.5f, 0, 0, 1, 1}, {1, 0, 0, 0, 1}};
    EXPECT_EQ(bg.Evaluate(0.5f), (Color{0, 0, 1, 1}));
    // Just below the doubled ratio the blend is still between red and green, with no blue from the
    // third stop.
    EXPECT_EQ(bg.Evaluate(0.49f).b, 0);
}

TEST_F(Background, OneStopGivesWhiteExceptWithoutAFill) {
    // The three directed fills blend between pairs of stops, and a single stop makes no pair, so
    // they fall back to white. None takes the first stop's colour as it is.
    Screen::SetSize(8, 6);
    BgGradientMult& bg = Make();
    bg.gradientColorNodeList = {{0.3f, 0.2f, 0.4f, 0.6f, 1}};
    const auto white = std::array<int, 4>{255, 255, 255, 255};
    for (GradientFill fill : {GradientFill::Vertical, GradientFill::Horizontal, GradientFill::Diagonal}) {
        bg.gradientType = fill;
        bg.BuildTexture();
        for (auto [x, y] : {std::pair{0, 0}, {7, 5}, {3, 2}}) EXPECT_EQ(Px(x, y), white) << static_cast<int>(fill);
    }
    bg.gradientType = GradientFill::None;
    bg.BuildTexture();
    for (auto [x, y] : {std::pair{0, 0}, {7, 5}, {3, 2}}) EXPECT_EQ(Px(x, y), Bytes({0.2f, 0.4f, 0.6f, 1}));
    bg.gradientColorNodeList.clear();
    bg.BuildTexture();
    EXPECT_EQ(Px(4, 4), (std::array<int, 4>{0, 0, 0, 0}));  // no stop: the new picture as it was
}

TEST_F(Background, EachFillReadsItsOwnPosition) {
    Screen::SetSize(10, 4);
    BgGradientMult& bg = Make();
    bg.gradientCurve = AnimationCurve::Linear(0, 0, 1, 1);
    bg.gradientType = GradientFill::Horizontal;
    bg.BuildTexture();
    // The position is x / width, 3 / 10 = 0.3, and the row plays no part.
    EXPECT_EQ(Px(3, 0), Bytes(bg.Evaluate(0.3f)));
    EXPECT_EQ(Px(3, 3), Px(3, 0));
    bg.gradientType = GradientFill::Diagonal;
    bg.BuildTexture();
    // Each axis gives half of the position: 0.3 from x and 0.25 from y, so 0.55 in all.
    EXPECT_EQ(Px(6, 2), Bytes(bg.Evaluate(6 * 0.5f / 10 + 2 * 0.5f / 4)));
    EXPECT_EQ(Px(0, 0), Bytes(Color::White()));
}

TEST_F(Background, KeysOneToFourSwitchTheFillAndRepaintAtTheScreensSize) {
    Screen::SetSize(12, 8);
    BgGradientMult& bg = Make();
    Frames(3);
    EXPECT_EQ(bg.buildCount(), 1);  // painted at start only
    const std::uint64_t first = SpriteAsset::Get(BgGradientMult::kSpriteName).revision;
    // A new screen size alone repaints nothing; the next key press picks it up.
    Screen::SetSize(20, 10);
    struct Case {
        Key key;
        GradientFill fill;
    } cases[] = {{Key::Num3, GradientFill::Horizontal}, {Key::Num4, GradientFill::Diagonal},
                 {Key::Num1, GradientFill::None}, {Key::Num2, GradientFill::Vertical}};
    // Starts at 1 for the paint at start, and each key must add exactly one.
    int builds = 1;
    for (const auto& c : cases) {
        Press(c.key);
        EXPECT_EQ(bg.gradientType, c.fill);
        EXPECT_EQ(bg.buildCount(), ++builds);
        EXPECT_EQ(Painted().width, 20);
        EXPECT_EQ(Painted().height, 10);
    }
    // The sprite's name stays the same across repaints, so the revision is what shows that its
    // pixels have changed.
    EXPECT_GT(SpriteAsset::Get(BgGradientMult::kSpriteName).revision, first);
    // Key 1 paints all in the first stop's colour (white by default), key 3 a ramp to the right.
    Press(Key::Num1);
    EXPECT_EQ(Px(19, 9), (std::array<int, 4>{255, 255, 255, 255}));
    Press(Key::Num3);
    EXPECT_EQ(Px(0, 9), (std::array<int, 4>{255, 255, 255, 255}));
    // The last column sits at 19/20 = 0.95, where the eased value is about 0.993 and the byte
    // therefore about 2.
    EXPECT_LT(Px(19, 0)[0], 20);
    Frames(5);
    EXPECT_EQ(bg.buildCount(), builds + 2);
}

TEST_F(Background, TheImageShowsThePaintedSky) {
    Make();
    Frames(1);
    Image px = Draw();
    // The drawn image counts rows from the top, unlike Px(), so y = 198 is near the bottom.
    EXPECT_GT(px.At(100, 198).r, 0.95f);  // bottom of the screen
    EXPECT_LT(px.At(100, 1).r, 0.05f);    // top
}

TEST_F(Background, ScenesSetTheFillCurveAndStops) {
    Assets::AddTemplate("TplSky", Data::Parse(R"({"components": [{"type": "UiRect"}, {"type": "UiImage"},
        {"type": "BgGradientMult", "gradientType": "Horizontal",
         "gradientCurve": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}],
         "gradientColorNodeList": [{"ratio": 0, "color": "#2c2a6b"}, {"ratio": 0.6, "color": [0.9, 0.5, 0.6]},
                                   {"ratio": 1, "color": "#f6e7b0"}]}]})", "TplSky"));
    auto* bg = scene.Instantiate("TplSky", canvasObject)->GetComponent<BgGradientMult>();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->gradientType, GradientFill::Horizontal);
    ASSERT_EQ(bg->gradientColorNodeList.size(), 3u);
    EXPECT_FLOAT_EQ(bg->gradientColorNodeList[1].ratio, 0.6f);
    // 0.3 is halfway between the stops at 0 and 0.6, so the red is the plain mean of the two,
    // about 0.536.
    EXPECT_NEAR(bg->Evaluate(0.3f).r, (0x2c / 255.0f + 0.9f) / 2, 1e-5f);  // a straight curve
    struct Case {
        const char* name;
        const char* json;
    } bad[] = {
        {"TplSkyFill", R"({"components": [{"type": "BgGradientMult", "gradientType": "Radial"}]})"},
        {"TplSkyOrder", R"({"components": [{"type": "BgGradientMult", "gradientColorNodeList": [{"ratio": 0.5}, {"ratio": 0.2}]}]})"},
        {"TplSkyRatio", R"({"components": [{"type": "BgGradientMult", "gradientColorNodeList": [{"ratio": 2}]}]})"},
    };
    for (const auto& c : bad) {
        Assets::AddTemplate(c.name, Data::Parse(c.json, c.name));
        // The template is accepted as data, and the bad field is reported only when an object is
        // built from it: an unknown fill name, ratios that fall, or a ratio of 2.
        EXPECT_THROW(scene.Instantiate(c.name), FieldError) << c.name;
    }
}
