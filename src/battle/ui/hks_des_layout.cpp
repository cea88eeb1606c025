/*
 * Keeps cards of the chosen perk options and, when opened, shows them under the current realm
 * name. AddCard fills the container whether or not the panel is open; Show only looks at whether
 * it holds cards to decide on the tip.
 */
#include "battle/ui/hks_des_layout.hpp"

#include "battle/ui/layout_parts.hpp"
#include "core/text_table.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"

JIANGHU_COMPONENT(HKSDesLayout);

using namespace layout_parts;

void HKSDesLayout::Show() {
    BaseLayout::Show();
    if (eng::UiText* title = text.get()) title->SetText(PerkSystem::GetInstance().GetRealmName());
    if (eng::UiText* tip = textTip.get()) {
        eng::Object* content = contentTr.get();
        tip->object().SetActive(!content || content->children().empty());
        TextTable::SetTranslatedText(*tip, kTipText, std::string_view{}, 24, 24);
    }
}

// Without a container or a template the choice gets no card, and nothing is reported. The tip is
// left as it is until the next Show.
void HKSDesLayout::AddCard(const PerkOption& option) {
    eng::Object* content = contentTr.get();
    if (!content || hksPrab.empty()) return;
    eng::Object* card = scene().Instantiate(hksPrab.name, content);
    card->transform().SetLocalScale({1, 1, 1});
    FillCard(card, option);
}

void HKSDesLayout::FillCard(eng::Object* card, const PerkOption& option) {
    SetShown(card, kSkillMarkerChild, option.skill != nullptr);
    SetSprite(ImageOf(card, kIconChild), option.icon);
    eng::UiText* label = TextOf(card, kLabelChild);
    SetText(label, option.title);
    SetFontSize(label, TextTable::languageIndex == 0 ? 24 : 18);
}

void HKSDesLayout::Read(eng::FieldReader& f) {
    BaseLayout::Read(f);
    f.Field("contentTr", contentTr);
    f.Field("text", text);
    f.Field("textTip", textTip);
    f.Field("hksPrab", hksPrab);
}
