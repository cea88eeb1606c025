// A UI element's local space and the box of another element and its descendants in it.
#include <gtest/gtest.h>

#include "ui_fixture.hpp"

using namespace eng;
using testing_support::UiTest;

namespace {

class UiRectBounds : public UiTest {
  protected:
    static void ExpectBox(const UiBox& b, Vec2 min, Vec2 max) {
        EXPECT_NEAR(b.min.x, min.x, 1e-4f);
        EXPECT_NEAR(b.min.y, min.y, 1e-4f);
        EXPECT_NEAR(b.max.x, max.x, 1e-4f);
        EXPECT_NEAR(b.max.y, max.y, 1e-4f);
    }
};

}  // namespace

TEST_F(UiRectBounds, LocalSpaceStartsAtThePivotInTheElementsOwnUnits) {
    Object* o = Element("Overlay", {100, 50}, {80, 40});
    auto* r = o->GetComponent<UiRect>();
    r->SetPivot({0.25f, 0});
    o->transform().SetLocalScale({2, 0.5f, 1});
    ExpectBox(r->LocalRect(), {-20, 0}, {60, 40});
    EXPECT_EQ(r->LocalToCanvas({0, 0}), (Vec2{100, 50}));
    EXPECT_EQ(r->LocalToCanvas({60, 40}), (Vec2{220, 70}));
    EXPECT_EQ(r->LocalToCanvas(r->LocalRect().max), r->Box().max);
    Vec2 back = r->CanvasToLocal({13, 77});
    EXPECT_NEAR(r->LocalToCanvas(back).x, 13, 1e-4f);
    EXPECT_NEAR(r->LocalToCanvas(back).y, 77, 1e-4f);
}

TEST_F(UiRectBounds, TheBoxEnclosesTheTargetAndItsShownDescendants) {
    auto* own = Element("Overlay", {100, 100}, {200, 200})->GetComponent<UiRect>();
    Object* target = Element("Target", {50, 60}, {40, 20});
    auto* t = target->GetComponent<UiRect>();
    ExpectBox(own->RelativeBounds(*t), {-70, -50}, {-30, -30});
    // A grandchild sticking out to the right and above, beside a plain object in between.
    Object* plain = scene.CreateObject("Group", target);
    Object* pin = Element("Pin", {0, 0}, {10, 10}, plain);
    pin->GetComponent<UiRect>()->SetAnchor({1, 1});  // centred on the target's top-right corner
    ExpectBox(own->RelativeBounds(*t), {-70, -50}, {-25, -25});
    // A hidden descendant does not count; the target itself counts even when hidden.
    pin->SetActive(false);
    ExpectBox(own->RelativeBounds(*t), {-70, -50}, {-30, -30});
    target->SetActive(false);
    ExpectBox(own->RelativeBounds(*t), {-70, -50}, {-30, -30});
}

TEST_F(UiRectBounds, TheOwnScaleAndPivotGoIntoTheBox) {
    Object* o = Element("Overlay", {100, 100}, {100, 100});
    auto* own = o->GetComponent<UiRect>();
    own->SetPivot({0, 0});
    o->transform().SetLocalScale({2, 2, 1});
    auto* t = Element("Target", {150, 120}, {20, 20})->GetComponent<UiRect>();
    // Canvas (140..160, 110..130) seen from the pivot at (100, 100) at twice the size.
    ExpectBox(own->RelativeBounds(*t), {20, 5}, {30, 15});
}
