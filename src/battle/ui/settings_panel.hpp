#pragma once
// The hub's settings: music, sound and the language. Each choice is stored at once and takes
// effect at once; a language change rebuilds the hub's texts and the items' names.
#include "battle/ui/base_layout.hpp"

namespace eng {
class UiToggle;
}
class UnitInfoPanel;

class SettingsPanel : public BaseLayout {
  public:
    // Preference keys; values are 1 on and 0 off (the language key is the text table's).
    static constexpr const char* kMusicKey = "music";
    static constexpr const char* kSoundKey = "sound";

    eng::Handle<eng::UiToggle> ck1;   // music
    eng::Handle<eng::UiToggle> ck2;   // sound
    eng::Handle<eng::UiToggle> ckCN;  // Chinese
    eng::Handle<eng::UiToggle> ckEN;  // English
    eng::Handle<UnitInfoPanel> mgr;

    // A stored on/off flag; anything but 0 or 1 reads as its default, on.
    static bool ReadFlag(const char* key);

    void OnMusicToggled(bool on);
    void OnSoundToggled(bool on);
    void OnChineseToggled(bool on);
    void OnEnglishToggled(bool on);
    // Both language toggles from the stored language; only the inactive one can be pressed.
    void RefreshLanguageToggles();

    void Start() override;
    void Read(eng::FieldReader& f) override;

  private:
    void ChooseLanguage(int index);
};
