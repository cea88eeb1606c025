/*
 * Places shown layouts in a stack by one count kept in GameState. Show and Hide merely switch the
 * object's active state; OnEnable and OnDisable then move the count and re-apply the pause. The
 * layout whose openIndex equals the count reads Escape and the number keys. Frame stamps shared by
 * all layouts let one press serve once.
 */
#include "battle/ui/base_layout.hpp"

#include "battle/battle_controller.hpp"
#include "core/game_state.hpp"
#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_button.hpp"

JIANGHU_COMPONENT(BaseLayout);

void BaseLayout::Awake() {
    BindCloseButton();
}

void BaseLayout::BindCloseButton() {
    // A layout assembled in code gets its button after creation; it is bound once, whichever
    // comes first: creation or the first showing.
    eng::UiButton* button = btnClose.get();
    if (!button || boundButton_ == button) return;
    boundButton_ = button;
    // The click handler holds a handle instead of a bare pointer, so a click after the layout is
    // gone does nothing.
    eng::Handle<BaseLayout> self(this);
    button->AddOnClick([self] {
        if (BaseLayout* layout = self.get()) layout->OnCloseClicked();
    });
}

void BaseLayout::Read(eng::FieldReader& f) {
    f.Field("gameCtl", gameCtl);
    f.Field("btnClose", btnClose);
}

void BaseLayout::Open(bool pause) {
    Show();
    if (pause) eng::Time::timeScale = 0;
    firstOpen = false;
}

void BaseLayout::Close() {
    Hide();
    GameState::ApplyPause();
}

void BaseLayout::Show() {
    object().SetActive(true);
}

void BaseLayout::Hide() {
    object().SetActive(false);
}

void BaseLayout::OnCloseClicked() {
    Hide();
}

void BaseLayout::OnEnable() {
    BindCloseButton();
    ++GameState::openPanelCount;
    // With two layouts shown, a third gets 3 and is on top; once it hides, the count is 2 and the
    // layout holding 2 is on top again.
    openIndex = GameState::openPanelCount;
    GameState::ApplyPause();
}

void BaseLayout::OnDisable() {
    --GameState::openPanelCount;
    GameState::ApplyPause();
}

bool BaseLayout::IsTop() const {
    return openIndex == GameState::openPanelCount;
}

bool BaseLayout::EscapeTakenThisFrame() {
    return escapeFrame_ == eng::Time::frameCount;
}

void BaseLayout::TakeEscape() {
    escapeFrame_ = eng::Time::frameCount;
}

int BaseLayout::TakeNumberKey(int count) {
    if (!IsTop() || numberFrame_ == eng::Time::frameCount) return 0;
    for (int i = 1; i <= count && i <= 9; ++i) {
        auto key = static_cast<eng::Key>(static_cast<int>(eng::Key::Num1) + i - 1);
        if (!eng::Input::GetKeyDown(key)) continue;
        numberFrame_ = eng::Time::frameCount;
        return i;
    }
    return 0;
}

void BaseLayout::Update() {
    HandleEscape();
}

void BaseLayout::HandleEscape() {
    if (!eng::Input::GetKeyDown(eng::Key::Escape) || EscapeTakenThisFrame()) return;
    // Returning before the frame is stamped leaves the press free for other readers.
    if (!IsTop() || !btnClose) return;
    escapeFrame_ = eng::Time::frameCount;
    Hide();
}
