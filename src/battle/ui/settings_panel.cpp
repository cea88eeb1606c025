/*
 * Ties four toggles to stored preferences: music, sound and one for each of two languages. Start
 * shows the stored values and binds the handlers; from then on a handler writes the preference
 * first and then applies it to the hub's music, the audio engine or the texts.
 */
#include "battle/ui/settings_panel.hpp"

#include "battle/hub/unit_info_panel.hpp"
#include "battle/ui/table_label.hpp"
#include "core/text_table.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/prefs.hpp"
#include "engine/ui/ui_toggle.hpp"

JIANGHU_COMPONENT(SettingsPanel);

bool SettingsPanel::ReadFlag(const char* key) {
    // A missing key gives 1, so music and sound are on until the player turns them off.
    return eng::Prefs::GetInt(key, 1) != 0;
}

void SettingsPanel::Start() {
    eng::Handle<SettingsPanel> self(this);
    auto bind = [self](eng::UiToggle* t, void (SettingsPanel::*fn)(bool)) {
        if (!t) return;
        t->AddOnValueChanged([self, fn](bool on) {
            if (SettingsPanel* p = self.get()) (p->*fn)(on);
        });
    };
    // Shown before the handler is bound, so loading a stored value neither writes it back nor
    // touches the audio.
    if (eng::UiToggle* t = ck1.get()) t->SetIsOn(ReadFlag(kMusicKey), false);
    bind(ck1.get(), &SettingsPanel::OnMusicToggled);
    if (eng::UiToggle* t = ck2.get()) t->SetIsOn(ReadFlag(kSoundKey), false);
    bind(ck2.get(), &SettingsPanel::OnSoundToggled);
    RefreshLanguageToggles();
    bind(ckCN.get(), &SettingsPanel::OnChineseToggled);
    bind(ckEN.get(), &SettingsPanel::OnEnglishToggled);
}

void SettingsPanel::RefreshLanguageToggles() {
    // With 1 stored, the English toggle is on and locked, and the Chinese one is off and free to
    // press.
    int stored = eng::Prefs::GetInt(TextTable::kLanguageKey, 0);
    bool english = stored == 1;  // anything else reads as Chinese
    if (eng::UiToggle* t = ckCN.get()) {
        t->SetIsOn(!english, false);
        t->SetInteractable(english);
    }
    if (eng::UiToggle* t = ckEN.get()) {
        t->SetIsOn(english, false);
        t->SetInteractable(!english);
    }
}

void SettingsPanel::OnMusicToggled(bool on) {
    eng::Prefs::SetInt(kMusicKey, on ? 1 : 0);
    if (UnitInfoPanel* hub = mgr.get())
        if (eng::AudioSource* music = hub->audioSource.get()) music->SetEnabled(on);
}

void SettingsPanel::OnSoundToggled(bool on) {
    eng::Prefs::SetInt(kSoundKey, on ? 1 : 0);
    if (on)
        eng::Audio::ResumeAll();
    else
        eng::Audio::PauseAll();
}

void SettingsPanel::OnChineseToggled(bool on) {
    // Going off is no choice of its own: it follows from picking the other language.
    if (on) ChooseLanguage(0);
}

void SettingsPanel::OnEnglishToggled(bool on) {
    if (on) ChooseLanguage(1);
}

void SettingsPanel::ChooseLanguage(int index) {
    // Stored first because RefreshLanguageToggles reads the preference; the index is set before
    // the texts are rebuilt, so that they find the new language.
    eng::Prefs::SetInt(TextTable::kLanguageKey, index);
    TextTable::languageIndex = index;
    RefreshLanguageToggles();
    TableLabel::ApplyAll(scene());
    if (UnitInfoPanel* hub = mgr.get()) {
        hub->RefreshStats();
        hub->RefreshRecordKinds();
    }
}

void SettingsPanel::Read(eng::FieldReader& f) {
    BaseLayout::Read(f);
    f.Field("ck1", ck1);
    f.Field("ck2", ck2);
    f.Field("ckCN", ckCN);
    f.Field("ckEN", ckEN);
    f.Field("mgr", mgr);
}
