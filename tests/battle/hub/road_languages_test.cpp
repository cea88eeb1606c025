// Both languages on the whole road: once a language is chosen in the hub's settings, every label
// the player can see reads in it: the title overlay, the hub, its grid and panels, the loading
// screen, the battle's HUD and every battle panel. The labels are found by walking the scene, so
// a panel added later is read too: every layout of a scene is opened in turn.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "battle/battle_controller.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle/ui/entry_display.hpp"
#include "hub_fixture.hpp"
#include "engine/ui/ui_toggle.hpp"

namespace {

struct Label {
    std::string path;
    std::string text;
    const eng::UiText* ui;
};

std::string PathOf(const eng::Object& o) {
    std::string path = o.name();
    for (const eng::Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Every label shown under the root (the whole scene when none).
std::vector<Label> ShownLabels(const eng::Scene& scene, const eng::Object* root = nullptr) {
    std::vector<eng::UiText*> found;
    if (root)
        root->GetComponentsInChildren<eng::UiText>(found);
    else
        for (const eng::Object* r : scene.roots()) r->GetComponentsInChildren<eng::UiText>(found);
    std::vector<Label> labels;
    for (const eng::UiText* t : found)
        if (t->isActiveAndEnabled()) labels.push_back({PathOf(t->object()), t->text(), t});
    return labels;
}

// The text as read: mark-up tags dropped.
std::string Visible(const std::string& text) {
    static const std::regex tag("<[^<>]*>");
    return std::regex_replace(text, tag, "");
}

// Whether the text holds a character of Chinese script: ideographs, CJK punctuation or the
// full-width forms.
bool HasChineseScript(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        std::size_t n = 1;
        if (c >= 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            n = 2;
        }
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3400 && cp <= 0x4DBF) ||
            (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
            (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F))
            return true;
    }
    return false;
}

// A table key shown as it is, or a part of one (keys are lower-case words joined by '_').
bool ShowsRawKey(const std::string& text) {
    static const std::regex key(R"(\b[a-z][a-z0-9]*(_[a-z0-9]+)+\b)");
    return TextTable::HasKey(text) || std::regex_search(text, key) ||
           text.find("{0}") != std::string::npos;
}

// Lines that stay empty until the battle has something to say: the HUD's message line, the
// line of what the hero stands beside, the skill strip's slots until a perk fills them, and a
// level-up card's bonus line when the card offers a skill.
bool SaysNothingYet(const std::string& path) {
    static const std::regex cardBonus(R"(Battle/Canvas/LevelUpLayout/Cards/Card[0-9]+/Bonus)");
    return path == "Battle/Canvas/Hud/TextMsg" || path == "World/BuildingPanel/Line" ||
           path.rfind("Battle/Canvas/Hud/SkillStrip/", 0) == 0 ||
           std::regex_match(path, cardBonus);
}
// The title's seal is the game's name as a picture, the same in both languages.
constexpr const char* kSeal = "Hub/Canvas/Entry/Title/Seal/Glyph";

class RoadLanguagesTest : public hub_testing::HubTest {
  protected:
    RoadLanguagesTest() { battle_testing::FirstGuideSeen(); }  // the battle's HUD under control
    // The labels under the root (or the whole scene) read in the language: each holds text; in
    // English no Chinese script but on the Chinese toggle; in either no raw key.
    void ExpectReadable(const std::string& where, const eng::Object* root = nullptr) {
        SCOPED_TRACE(where);
        const int language = TextTable::languageIndex;
        std::vector<Label> labels = ShownLabels(scene, root);
        EXPECT_FALSE(labels.empty()) << "no label shown";
        for (const Label& l : labels) {
            const std::string text = Visible(l.text);
            if (SaysNothingYet(l.path) && text.empty()) continue;
            EXPECT_NE(text.find_first_not_of(" \n\t"), std::string::npos)
                << l.path << " is empty: '" << l.text << "'";
            if (language == 1 && !OnChineseToggle(*l.ui) && l.path != kSeal) {
                EXPECT_FALSE(HasChineseScript(text)) << l.path << " reads '" << text << "'";
            }
            EXPECT_FALSE(ShowsRawKey(text)) << l.path << " shows a key: '" << text << "'";
        }
        ++checked_;
    }

    // The toggle that switches to Chinese is labelled in Chinese in both languages.
    bool OnChineseToggle(const eng::UiText& label) const {
        const SettingsPanel* s = UnitInfoPanel::instance ? UnitInfoPanel::instance->stLayout.get()
                                                         : nullptr;
        if (!s || !s->ckCN) return false;
        for (const eng::Object* o = &label.object(); o; o = o->parent())
            if (o == &s->ckCN->object()) return true;
        return false;
    }

    // Opens every layout of the scene in turn (tips and questions, which show a given message,
    // through their own uses) and reads it.
    void ExpectEveryLayoutReadable(const std::string& where) {
        std::vector<BaseLayout*> layouts;
        for (const eng::Object* r : scene.roots()) r->GetComponentsInChildren(layouts, true);
        int opened = 0;
        for (BaseLayout* layout : layouts) {
            if (dynamic_cast<TipLayout*>(layout) || dynamic_cast<SelectLayout*>(layout)) continue;
            layout->Open(true);
            Frames(1);
            ExpectReadable(where + ": " + PathOf(layout->object()), &layout->object());
            layout->Close();
            Frames(1);
            ++opened;
        }
        EXPECT_GT(opened, 0) << where << ": no layout";
        EXPECT_EQ(GameState::openPanelCount, 0) << where;
    }

    void ChooseLanguage(int language) {
        UnitInfoPanel& hub = *UnitInfoPanel::instance;
        hub.stLayout->Open(true);
        Frames(1);
        // Chosen by the toggle the player presses; Chinese is set again from English.
        if (language == 0) hub.stLayout->ckEN->SetIsOn(true);
        (language == 0 ? hub.stLayout->ckCN : hub.stLayout->ckEN)->SetIsOn(true);
        ASSERT_EQ(TextTable::languageIndex, language);
        Frames(1);
        ExpectReadable("settings", &hub.stLayout->object());
        hub.stLayout->Close();
        Frames(1);
    }

    void ExpectHubReadable() {
        UnitInfoPanel& hub = *UnitInfoPanel::instance;
        ExpectReadable("hub");
        ExpectEveryLayoutReadable("hub");
        hub.OpenMainWeaponSlot();
        Frames(1);
        ExpectReadable("item grid", hub.wpLayout.get());
        hub.AskReroll();
        Frames(1);
        ExpectReadable("re-roll question", &Question().object());
        AnswerFirst();
        hub.AskDecompose();  // the one weapon cannot be broken up: a tip says so
        Frames(1);
        if (QuestionShown()) {
            ExpectReadable("decompose question", &Question().object());
            AnswerFirst();
        } else {
            ASSERT_TRUE(TipShown());
            ExpectReadable("decompose tip", &Tip().object());
            CloseTip();
        }
        hub.CloseItemGrid();
        Frames(1);
        hub.AskQuit();
        Frames(1);
        ExpectReadable("quit question", &Question().object());
        AnswerFirst();
        hub.OpenExtraSlot();  // locked at the first mode: a tip says so
        Frames(1);
        ASSERT_TRUE(TipShown());
        ExpectReadable("tip", &Tip().object());
        CloseTip();
        Frames(1);
    }

    void ExpectBattleReadable() {
        UnitInfoPanel::instance->ChooseMode(0);
        Frames(30);
        ExpectReadable("loading", UnitInfoPanel::instance->jiaZaiObj.get());
        Frames(100);
        ASSERT_EQ(scene.loadedSceneName(), "battle");
        BattleController* bc = BattleController::instance;
        ASSERT_NE(bc, nullptr);
        Frames(300);
        ASSERT_TRUE(bc->canControl);
        ExpectReadable("battle");
        ExpectEveryLayoutReadable("battle");
    }

    void ExpectEntryReadable() {
        Restart();
        BalanceConfig::introShown = false;
        Hub();
        EntryDisplay* entry = Find("Entry")->GetComponent<EntryDisplay>();
        ASSERT_NE(entry, nullptr);
        Frames(250);  // the enter button and the words are in
        ExpectReadable("title overlay", &entry->object());
        entry->Dismiss();
    }

    void Road(int language) {
        Hub();
        ChooseLanguage(language);
        ExpectHubReadable();
        ExpectBattleReadable();
        ExpectEntryReadable();
        EXPECT_EQ(TextTable::languageIndex, language);  // kept over the restart
        EXPECT_GE(checked_, 12);
    }

    int checked_ = 0;
};

TEST_F(RoadLanguagesTest, EveryShownLabelReadsInEnglish) {
    Road(1);
}

TEST_F(RoadLanguagesTest, EveryShownLabelReadsInChinese) {
    Road(0);
}

TEST(RoadLanguagesScan, TheChecksSeeWhatTheyLookFor) {
    EXPECT_TRUE(HasChineseScript("Max HP：5"));
    EXPECT_TRUE(HasChineseScript("离开"));
    EXPECT_FALSE(HasChineseScript("Max HP: 5 · ×2"));
    EXPECT_TRUE(ShowsRawKey("hub_title"));
    EXPECT_TRUE(ShowsRawKey("Lv hud_caption_level"));
    EXPECT_TRUE(ShowsRawKey("{0} stones"));
    EXPECT_FALSE(ShowsRawKey("Max HP: 120"));
    EXPECT_EQ(Visible("<color=#FFE08A>a</color>b"), "ab");
}

}  // namespace
