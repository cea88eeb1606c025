// UI input and widgets: buttons at time scale 0, toggles, the joystick, layout groups, meshes.
#include "engine/ui/ui_button.hpp"

#include <gtest/gtest.h>

#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_event_system.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_joystick.hpp"
#include "engine/ui/ui_layout_group.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_toggle.hpp"
#include "ui_fixture.hpp"

using namespace eng;
using testing_support::UiTest;

namespace {

class UiPointer : public UiTest {
  protected:
    // The button covers 30 units to each side of the centre and 20 above and below: at (100, 100)
    // that is x 70 to 130, y 80 to 120. The click callback holds the caller's counter by
    // reference, so the counter must outlive every frame that can click.
    UiButton& Button(Vec2 centre, int& clicks) {
        Object* o = Element("Button", centre, {60, 40});
        o->AddComponent<UiImage>();
        auto& b = o->AddComponent<UiButton>();
        b.AddOnClick([&clicks] { ++clicks; });
        return b;
    }
    // Press at one screen point and release at another, over two frames.
    void Tap(Vec2 down, Vec2 up) {
        // An injected event only waits in a queue until InputFrame applies it, so each half of the
        // tap gets its own frame.
        Input::InjectMouseButton(0, true, down);
        InputFrame();
        Input::InjectMouseButton(0, false, up);
        InputFrame();
    }
};

TEST_F(UiPointer, ButtonClickedWithThePointerFiresOnceAtTimeScaleZero) {
    Time::timeScale = 0;  // a layout has paused the battle
    int clicks = 0;
    UiButton& b = Button({100, 100}, clicks);
    Frames(1);
    Input::InjectMouseButton(0, true, {100, 100});
    InputFrame();
    EXPECT_EQ(clicks, 0);  // a click is a press and a release
    EXPECT_TRUE(b.pressed());
    // The release is a little off the press point but still on the button, which is enough for a
    // click.
    Input::InjectMouseButton(0, false, {105, 95});
    InputFrame();
    EXPECT_EQ(clicks, 1);
    // More frames without input must not repeat the click.
    Frames(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, ClickNeedsPressAndReleaseOnAnInteractableButton) {
    int clicks = 0;
    UiButton& b = Button({100, 100}, clicks);
    Frames(1);
    // One button serves all rows, so each pass sets interactable afresh and zeroes the counter.
    // The point (10, 10) lies outside the button's x 70 to 130.
    struct Case {
        const char* what;
        Vec2 down, up;
        bool interactable;
        int expected;
    };
    const Case cases[] = {
        {"on it", {100, 100}, {100, 100}, true, 1},
        {"released outside", {100, 100}, {10, 10}, true, 0},
        {"pressed outside", {10, 10}, {100, 100}, true, 0},
        {"not interactable", {100, 100}, {100, 100}, false, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        b.SetInteractable(c.interactable);
        Tap(c.down, c.up);
        EXPECT_EQ(clicks, c.expected) << c.what;
    }
    // A quick tap queued within one frame still clicks, spread over two frames.
    b.SetInteractable(true);
    clicks = 0;
    Input::InjectMouseButton(0, true, {100, 100});
    Input::InjectMouseButton(0, false, {100, 100});
    InputFrame();
    InputFrame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, PanelOnTopBlocksTheButtonBelow) {
    int clicks = 0;
    Button({100, 100}, clicks);
    // Created after the button under the same canvas, the cover is drawn and hit first. It has an
    // image but no click handler, and half transparency does not let the press through.
    Object* cover = Element("Cover", {100, 100}, {200, 200});
    cover->AddComponent<UiImage>().SetColor({0, 0, 0, 0.5f});
    Frames(1);
    auto& events = UiEventSystem::Of(scene);
    EXPECT_EQ(events.HitTest({100, 100}), cover);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(clicks, 0);
    // An inactive element drops out of the hit test, so the same tap now reaches the button. It
    // also leaves (5, 5) free, which the cover's 0 to 200 span would otherwise include.
    cover->SetActive(false);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events.IsPointerOverUi({5, 5}));
}

TEST_F(UiPointer, TouchesPressSeparateWidgets) {
    int left = 0, right = 0;
    Button({40, 100}, left);
    Button({160, 100}, right);
    Frames(1);
    // The buttons span x 10 to 70 and 130 to 190, with one finger on each. The second finger lifts
    // first: its release must click the right button only and leave the first finger's press
    // pending.
    Input::InjectTouchDown(1, {40, 100});
    Input::InjectTouchDown(2, {160, 100});
    InputFrame();
    Input::InjectTouchUp(2, {160, 100});
    InputFrame();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    Input::InjectTouchUp(1, {40, 100});
    InputFrame();
    EXPECT_EQ(left, 1);
}

TEST_F(UiPointer, ToggleFlipsAndShowsItsCheck) {
    Object* o = Element("Toggle", {100, 100}, {40, 40});
    o->AddComponent<UiImage>();
    Object* check = Element("Check", {100, 100}, {20, 20}, o);
    auto& mark = check->AddComponent<UiImage>();
    mark.SetRaycastTarget(false);
    auto& t = o->AddComponent<UiToggle>();
    // The toggle shows its state by enabling or disabling this image, so the mark is off after the
    // first frame because the toggle starts off.
    t.SetCheckGraphic(&mark);
    std::vector<bool> heard;
    t.AddOnValueChanged([&heard](bool on) { heard.push_back(on); });
    Frames(1);
    EXPECT_FALSE(mark.enabled());
    Tap({100, 100}, {100, 100});
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(mark.enabled());
    Tap({100, 100}, {100, 100});
    EXPECT_FALSE(t.isOn());
    // The false second argument sets the state without calling the listeners, so the list still
    // holds just the two taps.
    t.SetIsOn(true, false);  // restoring a setting is not a change the player made
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(UiPointer, JoystickReportsItsDirectionOnTheAxes) {
    Object* base = Element("Stick", {50, 50}, {80, 80});
    base->AddComponent<UiImage>().SetSprite("joystick_base");
    // Made without Element, which would anchor the knob to the base's bottom-left corner. Its
    // anchoredPosition can then be read as the offset from rest.
    Object* knobObj = scene.CreateObject("Knob", base);
    auto& knob = knobObj->AddComponent<UiRect>();
    knob.SetSize({30, 30});
    auto& stick = base->AddComponent<UiJoystick>();
    stick.SetKnob(&knob);
    Frames(1);
    // The base is 80 wide, so the radius is 40. A press 20 to the right gives 20 / 40 = 0.5 on the
    // axis and moves the knob by 20.
    Input::InjectMouseButton(0, true, {70, 50});  // half the radius to the right
    InputFrame();
    EXPECT_NEAR(stick.direction().x, 0.5f, 1e-4);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4);
    EXPECT_EQ(knob.anchoredPosition(), Vec2(20, 0));
    // The pointer is 150 above the centre, far beyond the radius of 40, so the direction is cut to
    // length 1: (0, 1). The drag goes on although the pointer has left the base.
    Input::InjectMouseMove({50, 200});  // far above: clamped to the rim
    InputFrame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-4);
    Input::InjectKey(Key::A, true);  // keys win over the stick
    InputFrame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // Letting go zeroes the stick and brings the knob back. Key A is still down, so only the
    // vertical axis is checked here.
    Input::InjectMouseButton(0, false, {50, 200});
    InputFrame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(knob.anchoredPosition(), Vec2(0, 0));
}

TEST_F(UiPointer, LayoutGroupsPlaceChildrenFromTheTopLeft) {
    // Placement starts at the padded top-left corner (10, 190). A row steps by 40 + 5 in x, giving
    // 10, 55, 100; a column steps by 20 + 5 down, giving 170, 145, 120. The grid steps by its
    // cells instead: 190 - 30 = 160, the second column at 10 + 55 = 65, and the third child wraps
    // to 160 - 35 = 125.
    struct Case {
        UiLayoutGroup::Kind kind;
        std::vector<Vec2> expectedMins;  // canvas units, bottom-left origin
    };
    // The panel spans x 0..200, y 0..200; padding 10; children 40×20; spacing 5.
    const Case cases[] = {
        {UiLayoutGroup::Kind::Horizontal, {{10, 170}, {55, 170}, {100, 170}}},
        {UiLayoutGroup::Kind::Vertical, {{10, 170}, {10, 145}, {10, 120}}},
        {UiLayoutGroup::Kind::Grid, {{10, 160}, {65, 160}, {10, 125}}},  // 50×30 cells, 2 columns
    };
    for (const Case& c : cases) {
        // Clearing the scene also removes the fixture's canvas. canvasObject must point to a new
        // one before Element is called, since Element uses it as the default parent.
        scene.Clear();
        canvasObject = scene.CreateObject("Canvas");
        canvasObject->AddComponent<UiCanvas>().SetReferenceResolution({kWidth, kHeight});
        Object* panel = Element("Panel", {100, 100}, {200, 200});
        auto& g = panel->AddComponent<UiLayoutGroup>();
        g.SetKind(c.kind);
        g.SetPadding(10, 10, 10, 10);
        g.SetSpacing({5, 5});
        g.SetCellSize({50, 30});
        g.SetColumns(2);
        std::vector<UiRect*> kids;
        for (int i = 0; i < 3; ++i)
            kids.push_back(Element("Item", {0, 0}, {40, 20}, panel)->GetComponent<UiRect>());
        Element("Hidden", {0, 0}, {40, 20}, panel)->SetActive(false);
        // Lays the children out at once, so their boxes can be read without stepping a frame.
        g.Apply();
        for (std::size_t i = 0; i < kids.size(); ++i) {
            EXPECT_NEAR(kids[i]->Box().min.x, c.expectedMins[i].x, 1e-3)
                << static_cast<int>(c.kind) << " " << i;
            EXPECT_NEAR(kids[i]->Box().min.y, c.expectedMins[i].y, 1e-3)
                << static_cast<int>(c.kind) << " " << i;
        }
    }
}

// A gradient from the bottom colour to the top colour, as a mesh effect would add.
class TestGradient : public UiVertexModifier {
  public:
    Color top = Color::White(), bottom = Color::Black();
    int calls = 0;
    // Replaces the vertex colours the mesh was given and leaves positions and indices alone. In a
    // box with y from 50 to 150, a vertex at 50 gets t = 0 and the bottom colour, one at 150 gets
    // t = 1 and the top colour. The lower limit on the height avoids dividing by zero in a flat
    // box.
    void ModifyMesh(UiMeshData& mesh, const UiBox& box) override {
        ++calls;
        for (UiVertex& v : mesh.vertices) {
            float t = (v.position.y - box.min.y) / std::max(box.size().y, 1e-3f);
            v.color = Color::Lerp(bottom, top, t);
        }
    }
};

TEST_F(UiPointer, CustomMeshRebuildsWhenDirtyAndModifiersChangeVertices) {
    Object* o = Element("Shape", {100, 100}, {100, 100});
    auto& mesh = o->AddComponent<UiMesh>();
    // A triangle with its corners given about the pivot.
    mesh.SetMesh({{{-50, -50}, {1, 0, 0, 1}, {0, 1}},
                  {{50, -50}, {1, 0, 0, 1}, {1, 1}},
                  {{0, 50}, {1, 0, 0, 1}, {0.5f, 0}}},
                 {0, 1, 2});
    // Canvas y runs up but image rows run down. About the pivot at (100, 100) the tip is at y 150,
    // which is row 50, so row 120 cuts the wide lower part and (60, 60) falls beside the tip.
    Image img = Draw();
    EXPECT_TRUE(Near(img.At(100, 120), {1, 0, 0, 1}));  // inside the triangle
    EXPECT_TRUE(Near(img.At(60, 60), Color::Black()));  // outside, beside its tip
    int built = mesh.rebuildCount();
    Draw();
    EXPECT_EQ(mesh.rebuildCount(), built);  // nothing changed: no rebuild
    auto& grad = o->AddComponent<TestGradient>();
    // Both ends are the same blue, so the sampled pixel has one expected colour whatever its
    // height.
    grad.bottom = {0, 0, 1, 1};
    grad.top = {0, 0, 1, 1};
    // The colours are plain fields, so writing them tells the mesh nothing; this call asks for the
    // rebuild. Adding the modifier and marking it dirty before one draw still costs a single
    // rebuild.
    grad.SetGraphicDirty();
    img = Draw();
    EXPECT_EQ(mesh.rebuildCount(), built + 1);
    EXPECT_TRUE(Near(img.At(100, 120), {0, 0, 1, 1}));
    o->GetComponent<UiRect>()->SetAnchoredPosition({60, 100});  // a moved rect rebuilds too
    img = Draw();
    EXPECT_EQ(mesh.rebuildCount(), built + 2);
    // The shape moved 40 to the left, and so did the sample point. Blue here shows that the
    // modifier ran again on the rebuilt vertices, which start out red.
    EXPECT_TRUE(Near(img.At(60, 120), {0, 0, 1, 1}));
}

}  // namespace
