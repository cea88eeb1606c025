// UI images: filled (radial and horizontal), sliced, rect anchors and pivots.
#include "engine/ui/ui_image.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.hpp"

using namespace eng;
using testing_support::UiTest;

namespace {

class UiImageDraw : public UiTest {
  protected:
    UiImage& Disc(Vec2 centre, float diameter) {
        auto& img = Element("Disc", centre, {diameter, diameter})->AddComponent<UiImage>();
        img.SetSprite("disc");
        img.SetType(UiImage::Type::Filled);
        img.SetFillMethod(UiImage::FillMethod::Radial360);
        return img;
    }
    static bool Lit(Color c) { return c.r > 0.5f; }
};

TEST_F(UiImageDraw, RadialFillCoversItsShareOfTheDisc) {
    UiImage& img = Disc({100, 100}, 160);
    img.SetFillAmount(1);
    const int full = Count(Draw(), Lit);
    const float disc = mathf::kPi * 80 * 80;
    EXPECT_NEAR(full, disc, disc * 0.03f);
    for (float amount : {0.25f, 0.5f, 0.75f}) {
        img.SetFillAmount(amount);
        EXPECT_NEAR(Count(Draw(), Lit), full * amount, full * 0.03f) << amount;
    }
    img.SetFillAmount(0);
    EXPECT_EQ(Count(Draw(), Lit), 0);
}

TEST_F(UiImageDraw, RadialQuarterStartsAtItsOriginAndTurnsClockwise) {
    UiImage& img = Disc({100, 100}, 160);
    img.SetFillAmount(0.25f);
    img.SetFillOrigin(2);  // from the top, clockwise: the top-right quarter
    Image px = Draw();
    // Screen rows run down: y 60 is above the centre.
    EXPECT_TRUE(Lit(px.At(140, 60)));
    EXPECT_FALSE(Lit(px.At(60, 60)));
    EXPECT_FALSE(Lit(px.At(140, 140)));
    img.SetFillClockwise(false);  // from the top the other way: the top-left quarter
    px = Draw();
    EXPECT_TRUE(Lit(px.At(60, 60)));
    EXPECT_FALSE(Lit(px.At(140, 60)));
}

TEST_F(UiImageDraw, HorizontalFillCutsFromItsOrigin) {
    auto& img = Element("Bar", {100, 100}, {100, 20})->AddComponent<UiImage>();
    img.SetColor({1, 0, 0, 1});
    img.SetType(UiImage::Type::Filled);
    img.SetFillMethod(UiImage::FillMethod::Horizontal);
    img.SetFillAmount(0.3f);
    Image px = Draw();
    EXPECT_NEAR(Count(px, Lit), 30 * 20, 40);
    EXPECT_TRUE(Lit(px.At(55, 100)));
    EXPECT_FALSE(Lit(px.At(145, 100)));
    img.SetFillOrigin(1);
    px = Draw();
    EXPECT_TRUE(Lit(px.At(145, 100)));
    EXPECT_FALSE(Lit(px.At(55, 100)));
}

TEST_F(UiImageDraw, SlicedImageKeepsItsBordersAndFillsItsRect) {
    auto& img = Element("Panel", {100, 100}, {180, 60})->AddComponent<UiImage>();
    img.SetSprite("ui_panel");
    img.SetType(UiImage::Type::Sliced);
    Image px = Draw();
    // The fill colour reaches across the middle; outside the rect stays black.
    EXPECT_GT(px.At(100, 100).r, 0.8f);
    EXPECT_GT(px.At(15, 100).r, 0.8f);
    EXPECT_LT(px.At(100, 60).r, 0.05f);
    EXPECT_LT(px.At(5, 100).r, 0.05f);
    EXPECT_EQ(img.Mesh().vertices.size(), 9u * 4u);
}

TEST_F(UiImageDraw, AnchorsPivotsAndScaleGiveTheRect) {
    Object* panel = scene.CreateObject("Panel", canvasObject);
    auto& pr = panel->AddComponent<UiRect>();
    pr.SetAnchors({0, 0}, {1, 1});  // stretched over the canvas, 20 in from every side
    pr.SetSizeDelta({-40, -40});
    UiBox box = pr.Box();
    EXPECT_EQ(box.min, Vec2(20, 20));
    EXPECT_EQ(box.max, Vec2(180, 180));

    Object* corner = scene.CreateObject("Corner", panel);
    auto& cr = corner->AddComponent<UiRect>();
    cr.SetAnchor({1, 1});  // pinned to the top-right of the panel
    cr.SetPivot({1, 1});
    cr.SetSize({30, 10});
    cr.SetAnchoredPosition({-5, -5});
    EXPECT_EQ(cr.Box().min, Vec2(145, 165));
    EXPECT_EQ(cr.Box().max, Vec2(175, 175));
    corner->transform().SetLocalScale({2, 2, 1});  // grows about its pivot
    EXPECT_EQ(cr.Box().min, Vec2(115, 155));
    EXPECT_TRUE(cr.HitTest({120, 160}));
    EXPECT_FALSE(cr.HitTest({100, 160}));

    // A HUD label placed over a world point lands where the camera shows that point.
    Camera& cam = AddCamera(1.0f);
    cr.SetScreenPosition(cam.WorldToScreen({0.5f, 0.5f, 0}));
    EXPECT_NEAR(cr.ScreenPosition().x, 150, 1e-3);
    EXPECT_NEAR(cr.WorldPosition(&cam).x, 0.5f, 1e-4);
    EXPECT_NEAR(cr.WorldPosition(&cam).y, 0.5f, 1e-4);
}

}  // namespace
