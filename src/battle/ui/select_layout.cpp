/*
 * Shows a question with one or two answer buttons while time stands still, and hands each click to
 * the action stored with the question. ShowSelect replaces the texts and actions at every call;
 * the click handlers are bound once and look up the current action when they run.
 */
#include "battle/ui/select_layout.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"

JIANGHU_COMPONENT(SelectLayout);

namespace {
eng::Object* Answer(eng::Object* container, std::size_t i) {
    return container ? container->Child(i) : nullptr;
}
}  // namespace

void SelectLayout::Awake() {
    BaseLayout::Awake();
    BindAnswers();
}

void SelectLayout::BindAnswers() {
    // Awake and every ShowSelect come here, so the flag keeps one click from running an action
    // twice. It is set only once a container exists, which leaves a later call free to try again.
    if (answersBound_) return;
    eng::Object* container = sltTr.get();
    if (!container) return;
    answersBound_ = true;
    eng::Handle<SelectLayout> self(this);
    if (eng::Object* a = Answer(container, 0))
        if (auto* b = a->GetComponent<eng::UiButton>())
            b->AddOnClick([self] {
                if (SelectLayout* s = self.get()) s->OnFirstChoice();
            });
    if (eng::Object* a = Answer(container, 1))
        if (auto* b = a->GetComponent<eng::UiButton>())
            b->AddOnClick([self] {
                if (SelectLayout* s = self.get()) s->OnSecondChoice();
            });
}

void SelectLayout::ShowSelect(const std::string& question, const std::string& firstAnswer,
                              const std::optional<std::string>& secondAnswer, SltCallBack first,
                              SltCallBack second) {
    BindAnswers();
    if (eng::UiText* label = text.get()) label->SetText(question);
    Open(true);
    eng::Time::timeScale = 0;
    eng::Object* container = sltTr.get();
    if (eng::Object* a = Answer(container, 0))
        if (auto* label = a->GetComponentInChildren<eng::UiText>(true)) label->SetText(firstAnswer);
    firstChoice = std::move(first);
    secondChoice = std::move(second);
    if (eng::Object* b = Answer(container, 1)) {
        // Set both ways, since the last question may have hidden the button; an empty string still
        // counts as an answer and shows it.
        b->SetActive(secondAnswer.has_value());
        if (secondAnswer)
            if (auto* label = b->GetComponentInChildren<eng::UiText>(true))
                label->SetText(*secondAnswer);
    }
}

void SelectLayout::OnFirstChoice() {
    // A copy: the action may ask the next question, which replaces the stored ones.
    SltCallBack action = firstChoice;
    if (action) action();
}

void SelectLayout::OnSecondChoice() {
    // Copied like the first: a new question stored by the action would otherwise destroy the
    // function while it runs.
    SltCallBack action = secondChoice;
    if (action) action();
}

void SelectLayout::OnDestroy() {
    // Another layout may already have taken this place, and its pointer must stay.
    if (instance == this) instance = nullptr;
}

void SelectLayout::Read(eng::FieldReader& f) {
    BaseLayout::Read(f);
    f.Field("text", text);
    f.Field("sltTr", sltTr);
}
