// The settings: music, sound and language choices stored at once and in effect at once.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/prefs.hpp"
#include "engine/ui/ui_toggle.hpp"
#include "hub_fixture.hpp"

namespace {

// Drives the settings panel through its toggles and checks what follows in the stored preferences,
// the audio state and the hub's labels. Each test starts the hub, reaches the panel through Open
// and then flips toggles with SetIsOn. Where a test needs stored values, it writes them before the
// hub starts, because the hub applies them while starting.
class SettingsTest : public hub_testing::HubTest {
  protected:
    // Goes through the hub's own button and steps one frame before handing out the panel. The
    // reference belongs to that hub, so it must not be used after a Restart.
    SettingsPanel& Open(UnitInfoPanel& hub) {
        Press(hub.btnSetting);
        Frames(1);
        return *hub.stLayout;
    }
};

TEST_F(SettingsTest, AFirstRunShowsMusicSoundAndChineseOnWithChineseLocked) {
    UnitInfoPanel& hub = Hub();
    SettingsPanel& s = Open(hub);
    EXPECT_TRUE(Shown(&s));
    EXPECT_EQ(eng::Time::timeScale, 0);  // paused while it shows
    EXPECT_TRUE(s.ck1->isOn());
    EXPECT_TRUE(s.ck2->isOn());
    EXPECT_TRUE(s.ckCN->isOn());
    EXPECT_FALSE(s.ckCN->interactable());
    EXPECT_FALSE(s.ckEN->isOn());
    EXPECT_TRUE(s.ckEN->interactable());
    EXPECT_TRUE(hub.audioSource->enabled());
    EXPECT_FALSE(eng::Audio::paused());
}

TEST_F(SettingsTest, EnglishSwapsTheTogglesAndRebuildsLabelsAndItemNames) {
    UnitInfoPanel& hub = Hub();
    const std::string chineseHp = hub.textHP->text();
    const std::string chineseName = PlayerData::GetInstance()->mainWeapon->displayName;
    const std::string chineseMode = hub.texts[5]->text();
    SettingsPanel& s = Open(hub);
    // Setting the toggle from code runs the same change handling as a press: the preference, the
    // language index, both toggles and the labels have changed by the next line, with no frame
    // stepped.
    s.ckEN->SetIsOn(true);
    // The fallback of -1 tells a key that was never written from a stored 0 or 1.
    EXPECT_EQ(eng::Prefs::GetInt(TextTable::kLanguageKey, -1), 1);
    EXPECT_EQ(TextTable::languageIndex, 1);
    EXPECT_TRUE(s.ckEN->isOn());
    EXPECT_FALSE(s.ckEN->interactable());
    EXPECT_FALSE(s.ckCN->isOn());
    EXPECT_TRUE(s.ckCN->interactable());
    EXPECT_NE(hub.textHP->text(), chineseHp);
    // rfind with position 0 is a starts-with test; the number after the words is left open.
    EXPECT_EQ(hub.textHP->text().rfind("Max HP", 0), 0u) << hub.textHP->text();
    EXPECT_EQ(PlayerData::GetInstance()->mainWeapon->displayName, "Sword");
    EXPECT_NE(chineseName, "Sword");
    EXPECT_EQ(hub.texts[5]->text(), "Novice");
    EXPECT_NE(chineseMode, "Novice");
    EXPECT_EQ(hub.texts[5]->fontSize(), 36);

    // The way back must restore the very text read at the start, and the mode label's size goes
    // from 36 to 42 again.
    s.ckCN->SetIsOn(true);
    EXPECT_EQ(hub.textHP->text(), chineseHp);
    EXPECT_EQ(hub.texts[5]->fontSize(), 42);
    EXPECT_FALSE(s.ckCN->interactable());
}

TEST_F(SettingsTest, SoundOffPausesEveryAudioMusicOffStopsOnlyTheHubMusic) {
    UnitInfoPanel& hub = Hub();
    SettingsPanel& s = Open(hub);
    s.ck1->SetIsOn(false);
    EXPECT_FALSE(hub.audioSource->enabled());
    // Music off disables the hub's source alone; the global pause belongs to the sound toggle.
    EXPECT_FALSE(eng::Audio::paused());
    EXPECT_EQ(eng::Prefs::GetInt(SettingsPanel::kMusicKey, -1), 0);
    s.ck2->SetIsOn(false);
    EXPECT_TRUE(eng::Audio::paused());
    EXPECT_EQ(eng::Prefs::GetInt(SettingsPanel::kSoundKey, -1), 0);
    s.ck2->SetIsOn(true);
    EXPECT_FALSE(eng::Audio::paused());
    s.ck1->SetIsOn(true);
    EXPECT_TRUE(hub.audioSource->enabled());
}

TEST_F(SettingsTest, StoredChoicesSurviveARestart) {
    {
        // The block ends the first hub's references before Restart, so the names can be taken
        // again for the second hub.
        UnitInfoPanel& hub = Hub();
        SettingsPanel& s = Open(hub);
        s.ck1->SetIsOn(false);
        s.ck2->SetIsOn(false);
        s.ckEN->SetIsOn(true);
    }
    Restart();
    // Reads the preferences afresh, so that the checks below rest on what was stored and not on
    // values still in memory.
    eng::Prefs::Reload();
    UnitInfoPanel& hub = Hub();
    // Checked before the panel opens: the stored choices must take effect at the hub's start, not
    // when the toggles are first shown.
    EXPECT_FALSE(hub.audioSource->enabled());
    EXPECT_TRUE(eng::Audio::paused());
    EXPECT_EQ(TextTable::languageIndex, 1);
    EXPECT_EQ(hub.texts[5]->text(), "Novice");
    SettingsPanel& s = Open(hub);
    EXPECT_FALSE(s.ck1->isOn());
    EXPECT_FALSE(s.ck2->isOn());
    EXPECT_TRUE(s.ckEN->isOn());
}

TEST_F(SettingsTest, StoredFlagsOutOfRangeReadAsTheirDefaults) {
    // The flags know 0 and 1. So 7 and -3 must read as on, and language 5 as index 0, Chinese,
    // instead of being used as an index.
    eng::Prefs::SetInt(SettingsPanel::kMusicKey, 7);
    eng::Prefs::SetInt(SettingsPanel::kSoundKey, -3);
    eng::Prefs::SetInt(TextTable::kLanguageKey, 5);
    UnitInfoPanel& hub = Hub();
    EXPECT_TRUE(hub.audioSource->enabled());
    EXPECT_FALSE(eng::Audio::paused());
    EXPECT_EQ(TextTable::languageIndex, 0);
    SettingsPanel& s = Open(hub);
    EXPECT_TRUE(s.ck1->isOn());
    EXPECT_TRUE(s.ck2->isOn());
    EXPECT_TRUE(s.ckCN->isOn());
    EXPECT_FALSE(s.ckEN->isOn());
}

}  // namespace
