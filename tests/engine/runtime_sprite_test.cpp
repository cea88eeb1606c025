// Pictures painted at run time: found by name like sprite files, shown by UI images, and
// uploaded again by the renderer after a repaint.
#include "engine/render/runtime_sprite.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/assets.hpp"
#include "engine/render/sprite_asset.hpp"
#include "engine/ui/ui_image.hpp"
#include "ui_fixture.hpp"

using namespace eng;
using testing_support::UiTest;

namespace {

// A picture whose top half is `top` and bottom half `bottom`.
Image TwoBands(int w, int h, Color top, Color bottom) {
    // Resize comes first because the loop writes straight into rgba by index and never grows it.
    Image img;
    img.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division gives an odd height's extra row to the bottom: with h = 5, rows 0
            // and 1 are top and rows 2 to 4 are bottom.
            Color c = y < h / 2 ? top : bottom;
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = ColorChannelByte(c.r);
            p[1] = ColorChannelByte(c.g);
            p[2] = ColorChannelByte(c.b);
            p[3] = ColorChannelByte(c.a);
        }
    return img;
}

class RuntimeSpriteTest : public UiTest {
  protected:
    // Painted pictures are held statically and would outlive the test. The tests share one name,
    // and the first expects it to be free at the start, so each leaves the registry empty.
    ~RuntimeSpriteTest() override { RuntimeSprite::Clear(); }
};

}  // namespace

TEST_F(RuntimeSpriteTest, APaintedPictureIsASpriteByName) {
    EXPECT_FALSE(SpriteAsset::Exists("painted_test"));
    // The reference stays in use across ClearCache below, but must not be touched after Remove.
    const SpriteAsset& s =
        RuntimeSprite::Create("painted_test", TwoBands(8, 4, {1, 0, 0, 1}, {0, 0, 1, 1}), {0.25f, 1});
    EXPECT_TRUE(SpriteAsset::Exists("painted_test"));
    // Comparing addresses shows that lookup by name gives the very object Create returned, not an
    // equal copy.
    EXPECT_EQ(&SpriteAsset::Get("painted_test"), &s);
    EXPECT_EQ(s.pixelWidth, 8);
    EXPECT_EQ(s.pixelHeight, 4);
    EXPECT_EQ(s.pivot, (Vec2{0.25f, 1}));
    // The sprite files' cache can be dropped without losing painted pictures.
    SpriteAsset::ClearCache();
    EXPECT_TRUE(SpriteAsset::Exists("painted_test"));
    Image back;
    ASSERT_TRUE(s.Rasterise(back));
    // With h = 4, rows 0 and 1 are red, so (0, 0) is in the top band and (7, 3), the last pixel,
    // in the bottom one.
    EXPECT_TRUE(Near(back.At(0, 0), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(back.At(7, 3), {0, 0, 1, 1}));
    RuntimeSprite::Remove("painted_test");
    EXPECT_FALSE(SpriteAsset::Exists("painted_test"));
    EXPECT_THROW(SpriteAsset::Get("painted_test"), AssetError);
}

TEST_F(RuntimeSpriteTest, AnImageShowsItAndARepaintReachesTheScreen) {
    RuntimeSprite::Create("painted_test", TwoBands(4, 4, {1, 0, 0, 1}, {0, 1, 0, 1}));
    auto& img = Element("Sky", {100, 100}, {200, 200})->AddComponent<UiImage>();
    img.SetSprite("painted_test");
    Image px = Draw();
    EXPECT_TRUE(Near(px.At(100, 20), {1, 0, 0, 1}, 0.05f));   // top of the screen
    EXPECT_TRUE(Near(px.At(100, 180), {0, 1, 0, 1}, 0.05f));  // bottom
    // Copied out as a number, so the coming repaint can't change the value it is compared with.
    const std::uint64_t first = SpriteAsset::Get("painted_test").revision;
    // Creating under a taken name repaints it. SetSprite isn't called again, so the second Draw
    // has to pick up the new pixels by itself.
    RuntimeSprite::Create("painted_test", TwoBands(4, 4, {0, 0, 1, 1}, {1, 1, 1, 1}));
    EXPECT_GT(SpriteAsset::Get("painted_test").revision, first);
    px = Draw();
    EXPECT_TRUE(Near(px.At(100, 20), {0, 0, 1, 1}, 0.05f));
    EXPECT_TRUE(Near(px.At(100, 180), {1, 1, 1, 1}, 0.05f));
}

TEST_F(RuntimeSpriteTest, AnEmptyPictureOrNameIsRefused) {
    EXPECT_THROW(RuntimeSprite::Create("painted_test", Image{}), std::invalid_argument);
    // The picture is valid here, so only the empty name can cause the throw.
    EXPECT_THROW(RuntimeSprite::Create("", TwoBands(2, 2, {}, {})), std::invalid_argument);
    Image broken;
    broken.width = 4;
    broken.height = 4;  // no pixel data behind the size
    EXPECT_THROW(RuntimeSprite::Create("painted_test", broken), std::invalid_argument);
    // A refused Create leaves nothing behind under the name. Find reports that with null, where
    // Get would throw.
    EXPECT_EQ(RuntimeSprite::Find("painted_test"), nullptr);
}

TEST(ColorChannelByteTest, RoundsHalvesToTheEvenStep) {
    struct Case {
        // 127.5 and 126.5 go to 128 and 126, both even; rounding halves up would give 127 for the
        // second. Channels outside 0 to 1 are clamped, so -0.3 gives 0 and 1.7 gives 255.
        float channel;
        int byte;
    } cases[] = {{127.5f / 255.0f, 128}, {126.5f / 255.0f, 126}, {0.0f, 0},   {1.0f, 255},
                 {-0.3f, 0},             {1.7f, 255},            {0.2f, 51}, {0.5f / 255.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(ColorChannelByte(c.channel), c.byte) << c.channel;
    // Same rounding and clamping, handed back as floats: 0.5 * 255 = 127.5 becomes 128 / 255.
    Color q = QuantizeColor({0.5f, 2, -1, 126.5f / 255.0f});
    EXPECT_FLOAT_EQ(q.r, 128 / 255.0f);
    EXPECT_FLOAT_EQ(q.g, 1);
    EXPECT_FLOAT_EQ(q.b, 0);
    EXPECT_FLOAT_EQ(q.a, 126 / 255.0f);
}
