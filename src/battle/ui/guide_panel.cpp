/*
 * Shows two one-time guide tips over the battle and holds the game while either is open.
 * ShowFirstGuide and ShowSecondGuide go through ShowStep, which switches the panel on; OnEnable
 * and OnDisable then take and give back the pause and the player's control. The buttons close the
 * panel through Hide, and saved preferences keep a finished tip from coming back.
 */
#include "battle/ui/guide_panel.hpp"

#include "battle/battle_controller.hpp"
#include "battle/ui/select_layout.hpp"
#include "battle/ui/ui_hollow_out_image.hpp"
#include "core/game_state.hpp"
#include "core/text_table.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

JIANGHU_COMPONENT(GuidePanel);

namespace {

eng::UiText* LabelOf(eng::UiButton* button) {
    return button ? button->object().GetComponentInChildren<eng::UiText>(true) : nullptr;
}

void Bind(eng::UiButton* button, GuidePanel& panel, void (GuidePanel::*handler)()) {
    if (!button) return;
    // The click holds a handle instead of the reference, so a press after the panel is gone does
    // nothing.
    eng::Handle<GuidePanel> self(&panel);
    button->AddOnClick([self, handler] {
        if (GuidePanel* p = self.get()) (p->*handler)();
    });
}

}  // namespace

void GuidePanel::Start() {
    if (eng::UiText* t = textXW.get())
        TextTable::SetTextFromTable(*t, "guide_skill_gauge", "", 22, 16);
    if (eng::UiText* t = texBS.get())
        TextTable::SetTextFromTable(*t, "guide_boss_countdown", "", 22, 16);
    if (eng::UiText* t = LabelOf(btnXWL.get()))
        TextTable::SetTranslatedText(*t, "不再提示", "", 22, 14);
    for (eng::UiButton* b : {btnXWR.get(), btnBS.get()})
        if (eng::UiText* t = LabelOf(b)) TextTable::SetTranslatedText(*t, "知道了");
    Bind(btnXWL.get(), *this, &GuidePanel::OnLeftClicked);
    Bind(btnXWR.get(), *this, &GuidePanel::OnRightClicked);
    Bind(btnBS.get(), *this, &GuidePanel::OnFirstGuideDone);
}

void GuidePanel::ShowFirstGuide() {
    // The flag stops a repeat from this panel object, while the saved key also stops it in later
    // runs.
    if (firstShown || eng::Prefs::GetInt(kFirstDoneKey, 0) != 0) return;
    firstShown = true;
    ShowStep(obj1.get(), obj2.get(), panel1.get());
}

void GuidePanel::ShowSecondGuide() {
    if (secondShown || eng::Prefs::GetInt(kSecondDoneKey, 0) != 0) return;
    secondShown = true;
    ShowStep(obj2.get(), obj1.get(), panel2.get());
}

void GuidePanel::ShowStep(eng::Object* show, eng::Object* hide, eng::UiRect* target) {
    if (show) show->SetActive(true);
    // The two steps share one panel, so the other step's content has to go when this one appears.
    if (hide) hide->SetActive(false);
    object().SetActive(true);
    if (UIHollowOutImage* overlay = hollowImage.get()) {
        // The overlay gets its new target before Refresh, which would otherwise work with the
        // previous step's rectangle.
        overlay->inner_trans = target;
        overlay->Refresh();
    }
}

SelectLayout* GuidePanel::Question() const {
    SelectLayout* question = sltLayout.get();
    // A layout assigned to the panel goes before the shared one; the result is null when neither
    // exists.
    return question ? question : SelectLayout::instance;
}

void GuidePanel::OnLeftClicked() {
    SelectLayout* question = Question();
    if (!question) {
        eng::Log::Error("guide", "no question layout to ask whether to stop showing the tip");
        return;
    }
    // The answer comes later, when the panel may already be gone, so both callbacks check the
    // handle.
    eng::Handle<GuidePanel> self(this);
    question->ShowSelect(
        TextTable::Translate("以后不再提示？"), TextTable::Translate("取消"),
        TextTable::Translate("确定"),
        [self] {
            if (GuidePanel* p = self.get()) p->CloseQuestion();
        },
        [self] {
            if (GuidePanel* p = self.get()) p->DismissSecondGuide();
        });
}

void GuidePanel::CloseQuestion() {
    // Cancelling closes only the question; the tip stays open and the game stays held.
    if (SelectLayout* question = Question()) question->Close();
}

void GuidePanel::DismissSecondGuide() {
    if (SelectLayout* question = Question()) question->Close();
    // The second tip's key is written only here, after the player confirms. The right button just
    // hides the panel, so a new panel object can show that tip again.
    eng::Prefs::SetInt(kSecondDoneKey, 1);
    Hide();
}

void GuidePanel::OnRightClicked() {
    Hide();
}

void GuidePanel::OnFirstGuideDone() {
    // The first tip needs no question: acknowledging it once is enough to save it as done.
    eng::Prefs::SetInt(kFirstDoneKey, 1);
    Hide();
}

void GuidePanel::Hide() {
    // Switching the object off leads to OnDisable, which gives back the pause and the control.
    object().SetActive(false);
}

bool GuidePanel::shown() const {
    return object().activeInHierarchy();
}

void GuidePanel::OnEnable() {
    // The flag ties this panel to at most one count, so that each raise is matched by one
    // lowering. The count goes up before ApplyPause so that the panel is already included.
    if (!counted_) {
        counted_ = true;
        ++GameState::pausingPanelCount;
    }
    GameState::ApplyPause();
    if (BattleController* bc = BattleController::instance) bc->canControl = false;
}

void GuidePanel::OnDisable() {
    if (counted_) {
        counted_ = false;
        // Keeps the shared count from going below zero if it was reset while the panel was open.
        if (GameState::pausingPanelCount > 0) --GameState::pausingPanelCount;
    }
    // Control comes back at once; the speed only when no layout still holds the game.
    if (BattleController* bc = BattleController::instance) bc->canControl = true;
    GameState::ApplyPause();
}

void GuidePanel::Read(eng::FieldReader& f) {
    f.Field("obj1", obj1);
    f.Field("obj2", obj2);
    f.Field("panel1", panel1);
    f.Field("panel2", panel2);
    f.Field("hollowImage", hollowImage);
    f.Field("textXW", textXW);
    f.Field("texBS", texBS);
    f.Field("btnXWL", btnXWL);
    f.Field("btnXWR", btnXWR);
    f.Field("btnBS", btnBS);
    f.Field("sltLayout", sltLayout);
}
