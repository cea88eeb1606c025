#pragma once
// The battle's two guide steps for a new player. A step shows its content and darkens the
// screen around a rounded hole over its HUD element, pauses the game and takes control from
// the player until it is dismissed. Each step shows at most once a battle, and never again
// once the player dismissed it for good (stored in the preferences). The guide is not one of
// the stacked layouts, but it holds the game still like them.
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class UiButton;
class UiRect;
class UiText;
}  // namespace eng
class SelectLayout;
class UIHollowOutImage;

class GuidePanel : public eng::Component {
  public:
    // Preferences: 1 once a step was dismissed for good.
    static constexpr const char* kFirstDoneKey = "guide_first_done";
    static constexpr const char* kSecondDoneKey = "guide_second_done";

    // Step 1 (the boss countdown) and step 2 (the skill gauge): content and target rectangle.
    eng::Handle<eng::Object> obj1, obj2;
    eng::Handle<eng::UiRect> panel1, panel2;
    // The darkened overlay with its hole.
    eng::Handle<UIHollowOutImage> hollowImage;
    // The explanations of step 2 and step 1.
    eng::Handle<eng::UiText> textXW, texBS;
    // Step 2's "don't show again" and "got it", step 1's "got it".
    eng::Handle<eng::UiButton> btnXWL, btnXWR, btnBS;
    // The selection layout that asks step 2's question; the answers close it. Unset, the
    // scene's own question layout asks it.
    eng::Handle<SelectLayout> sltLayout;

    // Whether each step was shown in this battle.
    bool firstShown = false;
    bool secondShown = false;

    // Shows step 1 unless it was shown in this battle or dismissed for good. The boss
    // countdown calls it every frame; only the first call acts.
    void ShowFirstGuide();
    // The same for step 2; called on every pick-up of a recovery item.
    void ShowSecondGuide();
    // Step 2's "don't show again": asks whether to stop showing the tip.
    void OnLeftClicked();
    // The question's first answer: the question goes, the guide stays.
    void CloseQuestion();
    // The question's second answer: step 2 is dismissed for good.
    void DismissSecondGuide();
    // Step 2's "got it": hidden for this battle only.
    void OnRightClicked();
    // Step 1's "got it": dismissed for good.
    void OnFirstGuideDone();

    bool shown() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Read(eng::FieldReader& f) override;

  private:
    void ShowStep(eng::Object* show, eng::Object* hide, eng::UiRect* target);
    void Hide();
    SelectLayout* Question() const;
    bool counted_ = false;  // holds one count of the pausing panels
};
