/*
 * Puts a message on the panel, opens it and then stops game time.
 */
#include "battle/ui/tip_layout.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_text.hpp"

JIANGHU_COMPONENT(TipLayout);

void TipLayout::ShowTip(const std::string& message) {
    if (eng::UiText* label = text.get()) label->SetText(message);
    Open(true);
    eng::Time::timeScale = 0;
}

void TipLayout::OnDestroy() {
    // Another layout may already have taken the pointer, so only its holder clears it.
    if (instance == this) instance = nullptr;
}

void TipLayout::Read(eng::FieldReader& f) {
    BaseLayout::Read(f);
    f.Field("text", text);
}
