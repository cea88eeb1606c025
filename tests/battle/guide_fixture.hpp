/*
 * Builds a battle and its guide in code, through free functions that a test can also call again
 * later. GuideTest's constructor goes from battle to canvas, the two targets, the question layout
 * and last the panel, because each later part stores pointers to earlier ones. The time scale and
 * the battle's canControl are the shared state the panel changes, so both start at their running
 * values. Building the panel is a step of its own so that a test can destroy it and build the next
 * battle's while the HUD and the preferences stay.
 */
#pragma once
// A battle with its HUD's two guide targets and the guide panel built as a scene would have it:
// hidden, with both steps' content, the overlay, texts and buttons, and a selection layout for
// step 2's question.
#include "battle/ui/guide_panel.hpp"
#include "battle/ui/select_layout.hpp"
#include "battle/ui/ui_hollow_out_image.hpp"
#include "battle_fixture.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

namespace battle_testing {

// A rect from the bottom-left of its parent's (the full screen's, for the guide's parts).
inline eng::UiRect* GuideRect(eng::Scene& scene, const char* name, eng::Object* parent,
                              eng::Vec2 centre, eng::Vec2 size) {
    // With both anchors at the corner, the position is simply the distance from the parent's
    // bottom left to the rect's middle. A target at {640, 660} sized {240, 60} thus covers 520 to
    // 760 across and 630 to 690 up.
    eng::Object* o = scene.CreateObject(name, parent);
    auto& r = o->AddComponent<eng::UiRect>();
    r.SetAnchor({0, 0});
    r.SetSize(size);
    r.SetAnchoredPosition(centre);
    return &r;
}

inline eng::UiButton& GuideButton(eng::Scene& scene, eng::Object* parent, eng::Vec2 centre) {
    eng::UiRect* r = GuideRect(scene, "Button", parent, centre, {160, 56});
    auto& b = r->object().AddComponent<eng::UiButton>();
    // The label fills the button: {80, 28} is the middle of its 160 × 56 area. It is a child
    // object, so captions are looked up below the button and not on it.
    GuideRect(scene, "Label", &r->object(), {80, 28}, {160, 56})
        ->object()
        .AddComponent<eng::UiText>();
    return b;
}

// The question layout: its text and two answer buttons, each with its label.
inline SelectLayout& BuildQuestion(eng::Scene& scene, eng::Object* canvas,
                                   BattleController* battle) {
    eng::Object* o = scene.CreateObject("Select", canvas);
    // Switched off before the layout is added, so the question starts closed and holds no pause
    // until it is opened.
    o->SetActive(false);
    eng::Object* answers = scene.CreateObject("Answers", o);
    // The order of creation is the order of the answers: child 0 is the left button and child 1
    // the right one. Tests press them by these indexes.
    GuideButton(scene, answers, {520, 300});
    GuideButton(scene, answers, {760, 300});
    auto& layout = o->AddComponent<SelectLayout>();
    layout.gameCtl = battle;
    layout.text =
        &GuideRect(scene, "Text", o, {640, 400}, {500, 80})->object().AddComponent<eng::UiText>();
    layout.sltTr = answers;
    return layout;
}

// A new battle's panel over the HUD (the old one goes, the preferences stay): hidden, with
// both steps' content, the overlay, texts and buttons.
inline GuidePanel& BuildGuide(eng::Scene& scene, eng::Object* canvas, eng::UiRect* target1,
                              eng::UiRect* target2, SelectLayout* question) {
    eng::Object* root = scene.CreateObject("Guide", canvas);
    // Hidden before the panel component is added, so a new battle begins unpaused and the guide
    // appears only when a step is asked for.
    root->SetActive(false);
    auto& r = root->AddComponent<eng::UiRect>();
    // Anchors stretched over the parent with a size of 0 make the rect exactly as large as the
    // canvas. The dark overlay does the same, so the hole is measured from the middle of the full
    // screen.
    r.SetAnchors({0, 0}, {1, 1});
    r.SetSize({0, 0});
    auto& g = root->AddComponent<GuidePanel>();
    eng::Object* dark = scene.CreateObject("Dark", root);
    auto& dr = dark->AddComponent<eng::UiRect>();
    dr.SetAnchors({0, 0}, {1, 1});
    dr.SetSize({0, 0});
    g.hollowImage = &dark->AddComponent<UIHollowOutImage>();
    g.hollowImage->SetColor({0, 0, 0, 0.7f});
    eng::Object* step1 = scene.CreateObject("Step1", root);
    eng::Object* step2 = scene.CreateObject("Step2", root);
    g.obj1 = step1;
    g.obj2 = step2;
    // The targets belong to the HUD and not to the panel. They outlive it, and a rebuilt panel can
    // point at the same ones.
    g.panel1 = target1;
    g.panel2 = target2;
    g.texBS = &GuideRect(scene, "Text", step1, {640, 560}, {500, 80})
                   ->object()
                   .AddComponent<eng::UiText>();
    g.textXW = &GuideRect(scene, "Text", step2, {900, 200}, {420, 100})
                    ->object()
                    .AddComponent<eng::UiText>();
    g.btnBS = &GuideButton(scene, step1, {640, 480});
    g.btnXWL = &GuideButton(scene, step2, {820, 120});
    g.btnXWR = &GuideButton(scene, step2, {1000, 120});
    g.sltLayout = question;
    return g;
}

class GuideTest : public BattleTest {
  protected:
    GuideTest() {
        battle = &MakeBattle();
        battle->canControl = true;
        // Set to the battle's own speed, so that a test can tell a restored speed from a pause.
        eng::Time::timeScale = BalanceConfig::gameSpeed;
        canvas = scene.CreateObject("Canvas");
        // The same 1280 × 720 that the fixed coordinates in the builders assume.
        canvas->AddComponent<eng::UiCanvas>().SetReferenceResolution({1280, 720});
        countdown = Rect("Countdown", canvas, {640, 660}, {240, 60});
        gauge = Rect("Gauge", canvas, {1180, 200}, {96, 96});
        question = &Question();
        guide = &Build();
    }

    // Adds a panel without removing the one before. The caller destroys the old one where that
    // matters and stores the result in guide.
    GuidePanel& Build() { return BuildGuide(scene, canvas, countdown, gauge, question); }
    eng::UiRect* Rect(const char* name, eng::Object* parent, eng::Vec2 centre, eng::Vec2 size) {
        return GuideRect(scene, name, parent, centre, size);
    }
    eng::UiButton& Button(eng::Object* parent, eng::Vec2 centre) {
        return GuideButton(scene, parent, centre);
    }
    SelectLayout& Question() { return BuildQuestion(scene, canvas, battle); }

    eng::UiButton& Answer(std::size_t i) const {
        return *question->sltTr->Child(i)->GetComponent<eng::UiButton>();
    }

    static eng::UiText& Label(eng::UiButton* b) {
        // The argument includes inactive objects, so the captions of the step that is not shown
        // can be read too.
        return *b->object().GetComponentInChildren<eng::UiText>(true);
    }
    bool Paused() const { return eng::Time::timeScale == 0; }

    // Plain pointers to what the scene holds. After a panel is destroyed or the scene cleared,
    // they have to be set again before use.
    BattleController* battle = nullptr;
    eng::Object* canvas = nullptr;
    eng::UiRect* countdown = nullptr;
    eng::UiRect* gauge = nullptr;
    SelectLayout* question = nullptr;
    GuidePanel* guide = nullptr;
};

}  // namespace battle_testing
