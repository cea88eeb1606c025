/*
 * Assembles a battle in code and lets a test drive it frame by frame. Build hangs the scenery,
 * hero, weapon candidates and HUD under an inactive root, fills the controller's links along the
 * way and activates the root last. The widget makers add their objects to the canvas that BuildHud
 * creates, and hero and machine go through the controller, so none of them can be used before
 * Build. Afterwards Press, Step and FramesUntil move the battle on.
 */
#pragma once
// A battle built as the battle scene builds it, small: the shipped hero under the unit
// container, a camera, the opening objects, drop points, the HUD's bars, labels, buttons and
// layouts. Links are set before the controller wakes, as a scene's are.
#include <string>
#include <vector>

#include "battle/battle_controller.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle/ui/slmt_layout.hpp"
#include "battle_fixture.hpp"
#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

namespace battle_testing {

// The defaults give a battle with its opening, three drop points and no weapon candidates.
struct HeroBattleOptions {
    bool opening = true;  // the opening objects (a bare battle leaves them out)
    // Weapon templates of the main and second candidates, one candidate each.
    std::vector<std::string> weapons = {};
    int dropPoints = 3;
    float cameraSize = 3;
};

class HeroBattleTest : public BattleTest {
  protected:
    // Returns the controller after the root was activated, so links that must be in place when it
    // wakes belong in here and not in the test after the call.
    BattleController& Build(HeroBattleOptions o = {}) {
        root = scene.CreateObject("Battle");
        root->SetActive(false);  // links first, then the controller wakes
        bc = &root->AddComponent<BattleController>();
        bc->placeTr = scene.CreateObject("Places", root);
        bc->unitTr = scene.CreateObject("Units", root);
        eng::Object* cam = scene.CreateObject("Camera", root);
        cam->transform().SetPosition({0, 0, -10});
        auto& camera = cam->AddComponent<eng::Camera>();
        camera.SetOrthographicSize(o.cameraSize);
        bc->mCamera = &camera;
        heroObject = scene.Instantiate("WuXia", bc->unitTr.get());
        heroObject->transform().SetPosition({-5, 0, 0});
        bc->btlUnit = heroObject->GetComponent<Unit>();
        // Without the opening, both links stay unset rather than pointing at empty objects.
        if (o.opening) {
            bc->startUnit = scene.CreateObject("StartUnit", root);
            bc->startEffect = scene.CreateObject("StartEffect", root);
        }
        bc->kcTr1 = scene.CreateObject("Kc1", root);
        bc->kcTr2 = scene.CreateObject("Kc2", root);
        bc->fa = scene.CreateObject("Banner", root);
        bc->wa = scene.CreateObject("Rack", root);
        eng::Object* drops = scene.CreateObject("Drops", root);
        // The points stand 10 apart at height 2: three of them lie at x = 0, 10 and 20. A count of
        // 0 leaves the parent without children.
        for (int i = 0; i < o.dropPoints; ++i)
            scene.CreateObject("Drop" + std::to_string(i), drops)
                ->transform()
                .SetPosition({10.0f * float(i), 2, 0});
        bc->dropPointsTr = drops;
        eng::Object* rack = scene.CreateObject("Weapons", root);
        // The first pass fills wpobjs and the second wpobjs2, each with its own instances. A
        // template "Blade" gives the candidates "Blade" and "Second_Blade", so the names under the
        // rack differ between the lists.
        for (int list = 0; list < 2; ++list)
            for (const std::string& t : o.weapons) {
                eng::Object* candidate = scene.CreateObject((list ? "Second_" : "") + t, rack);
                candidate->SetActive(false);
                // The instance takes the controller's fixed child name, so the template's name
                // remains only on the candidate above it.
                scene.Instantiate(t, candidate)->SetName(BattleController::kWeaponChildName);
                (list ? bc->wpobjs2 : bc->wpobjs).push_back(candidate);
            }
        // Has to come before the activation below, since it sets many of the controller's links,
        // and after the root exists, since the canvas is its child.
        BuildHud();
        root->SetActive(true);
        return *bc;
    }

    Unit& hero() { return *bc->btlUnit.get(); }
    FSM& machine() { return *hero().GetFSM(); }

    eng::UiImage& Bar(const char* name) {
        eng::Object* o = scene.CreateObject(name, canvas);
        o->AddComponent<eng::UiRect>();
        auto& image = o->AddComponent<eng::UiImage>();
        image.SetType(eng::UiImage::Type::Filled);
        return image;
    }
    // With no parent given, the label goes straight onto the canvas.
    eng::UiText& Label(const char* name, eng::Object* parent = nullptr) {
        eng::Object* o = scene.CreateObject(name, parent ? parent : canvas);
        o->AddComponent<eng::UiRect>();
        return o->AddComponent<eng::UiText>();
    }
    eng::UiButton& Button(const char* name) {
        eng::Object* o = scene.CreateObject(name, canvas);
        o->AddComponent<eng::UiRect>();
        o->AddComponent<eng::UiImage>();
        return o->AddComponent<eng::UiButton>();
    }
    // Makes a hidden layout with its controller and close button already linked. The object is
    // switched off before the component is added, so the layout is never active while those links
    // are missing.
    BaseLayout& Layout(const char* name) {
        eng::Object* o = scene.CreateObject(name, canvas);
        o->SetActive(false);
        o->AddComponent<eng::UiRect>();
        auto& layout = o->AddComponent<BaseLayout>();
        layout.gameCtl = bc;
        eng::Object* b = scene.CreateObject("Close", o);
        b->AddComponent<eng::UiRect>();
        layout.btnClose = &b->AddComponent<eng::UiButton>();
        return layout;
    }

    // The end panel, bare: its forms pause and block the keys without any contents.
    SlmtLayout& ResultPanel(const char* name) {
        eng::Object* o = scene.CreateObject(name, canvas);
        o->SetActive(false);
        o->AddComponent<eng::UiRect>();
        return o->AddComponent<SlmtLayout>();
    }

    void BuildHud() {
        // The canvas comes first because the makers called below use it as their parent.
        canvas = scene.CreateObject("Canvas", root);
        canvas->AddComponent<eng::UiCanvas>();
        bc->progressHp = &Bar("Hp");
        bc->progressHp2 = &Bar("HpLag");
        bc->progressDun = &Bar("Shield");
        bc->progressExp = &Bar("Exp");
        bc->progressHKS = &Bar("Gauge");
        bc->textHP = &Label("HpText");
        bc->textHdd = &Label("ShieldText");
        bc->textLingShi = &Label("Stones");
        eng::UiButton& gauge = Button("GaugeButton");
        // The gauge button carries an animator that starts switched off.
        gauge.object().AddComponent<eng::Animator>().SetEnabled(false);
        bc->hksBtn = &gauge;
        bc->btnJump = &Button("Jump");
        bc->btnChange = &Button("Change");
        bc->btnAAA = &Button("Level");
        bc->btnBuffer = &Button("State");
        bc->btnExit = &Button("Exit");
        Label("Label", &bc->btnExit->object());
        eng::Object* toast = scene.CreateObject("ToastMain", canvas);
        toast->SetActive(false);
        toast->AddComponent<eng::UiRect>();
        bc->textToastMain = &Label("TextToastMain", toast);
        // The frame is child 0, so Tip1 to Tip4 sit at child indexes 1 to 4. Adding something
        // ahead of them would shift that match. The row and its tips all start hidden.
        eng::Object* row = scene.CreateObject("TipRow", canvas);
        row->SetActive(false);
        scene.CreateObject("Frame", row);
        for (int i = 1; i <= 4; ++i)
            scene.CreateObject("Tip" + std::to_string(i), row)->SetActive(false);
        bc->bufferTip = row;
        bc->lvUpLayout = &Layout("LevelUp");
        bc->hksLayout = &Layout("Arts");
        bc->hksDesLayout = &Layout("ArtsInfo");
        bc->slmtLayout = &ResultPanel("Result");
        bc->bufferLayout = &Layout("Buffer");
    }

    // Steps frames until the predicate holds; the frames it took (limit + 1 when it never did).
    template <class Pred>
    int FramesUntil(Pred holds, int limit = 2000) {
        // The predicate is tested after each frame and not before the first, so a condition that
        // already holds still costs one frame and returns 1. With the default limit, 2001 means it
        // never held. No new input frame is started here, unlike in Step.
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (holds()) return n;
        }
        return limit + 1;
    }

    // A key event that the next frame reads.
    void Press(eng::Key k, bool down) {
        // The event is injected first, then the input frame begins, then the battle runs. A key
        // pressed with down = true stays held until a second call releases it.
        eng::Input::InjectKey(k, down);
        eng::Input::NewFrame();
        Frames(1);
    }
    // No new input: the next frame sees only held keys.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            eng::Input::NewFrame();
            Frames(1);
        }
    }

    // A null layout counts as not shown. Only the object's own flag is read, so an inactive parent
    // does not change the answer.
    static bool Shown(const BaseLayout* l) { return l && l->object().activeSelf(); }
    static bool Shown(const SlmtLayout* l) { return l && l->object().activeSelf(); }

    // These are null until Build runs and point at objects that belong to the scene, so they must
    // not be deleted or used after it is cleared.
    eng::Object* root = nullptr;
    eng::Object* canvas = nullptr;
    eng::Object* heroObject = nullptr;
    BattleController* bc = nullptr;
};

}  // namespace battle_testing
