/*
 * Checks the text table in both languages: lookup by key, translation of Chinese wording, the
 * stored language setting, the filling of labels, and the errors for missing or broken entries.
 * The fixture loads a small folder of test texts, so the expected wordings come from there; the
 * last test resets the table and reads the shipped texts instead. The language is shared static
 * state, 0 for Chinese and 1 for English, and most tests set it before they read.
 */
#include "core/text_table.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core_fixture.hpp"
#include "engine/core/data.hpp"
#include "engine/core/prefs.hpp"
#include "engine/ui/ui_text.hpp"

namespace {

const std::string kTexts = std::string(JIANGHU_FIXTURE_DIR) + "/core_texts/";

class TextTableTest : public core_testing::CoreTest {
  protected:
    TextTableTest() { TextTable::LoadFolder(kTexts + "good"); }
    // The size of 20 differs from the sizes the tests pass in, so a label that kept its own size
    // can be told from one that was given a new size.
    eng::UiText& Label() {
        auto& label = scene.CreateObject("label")->AddComponent<eng::UiText>();
        label.SetFontSize(20);
        return label;
    }
};

TEST_F(TextTableTest, EnglishUntilTheSettingIsRead) {
    EXPECT_EQ(TextTable::languageIndex, 1);
    EXPECT_EQ(TextTable::GetText("greeting"), "Welcome to the Jianghu");
    EXPECT_EQ(TextTable::Translate("闪避"), "Dodge");
}

TEST_F(TextTableTest, AFirstRunStoresChinese) {
    // The test is about a first run, so nothing may be stored yet. Loading must then both store 0
    // and switch the language from 1 to 0; the fallback of -1 below tells a stored 0 from a
    // missing value.
    ASSERT_FALSE(eng::Prefs::HasKey(TextTable::kLanguageKey));
    TextTable::LoadLanguageSetting();
    EXPECT_EQ(eng::Prefs::GetInt(TextTable::kLanguageKey, -1), 0);
    EXPECT_EQ(TextTable::languageIndex, 0);
    EXPECT_EQ(TextTable::GetText("greeting"), "欢迎来到江湖");
    EXPECT_EQ(TextTable::GetText("farewell"), "后会有期");  // from the second file
    // Chinese texts pass through untranslated, known or not.
    EXPECT_EQ(TextTable::Translate("闪避"), "闪避");
    EXPECT_EQ(TextTable::Translate("不在表中"), "不在表中");
}

TEST_F(TextTableTest, TheStoredLanguageIsRead) {
    struct Case {
        int stored, language;
    };
    // Only a stored 1 selects English. Numbers outside the range, such as 7 and -5, are read as
    // Chinese, but the stored value is not corrected.
    for (Case c : {Case{1, 1}, Case{0, 0}, Case{7, 0}, Case{-5, 0}}) {
        SCOPED_TRACE(c.stored);
        eng::Prefs::SetInt(TextTable::kLanguageKey, c.stored);
        // Starts from the opposite language, so the check passes only if loading really sets it:
        // for a stored 1 the index begins at 0.
        TextTable::languageIndex = 1 - c.language;
        TextTable::LoadLanguageSetting();
        EXPECT_EQ(TextTable::languageIndex, c.language);
        EXPECT_EQ(eng::Prefs::GetInt(TextTable::kLanguageKey, -1), c.stored);  // left as it was
    }
}

TEST_F(TextTableTest, LabelsTakeTheTextSuffixAndTheLanguagesFontSize) {
    struct Case {
        int language, chineseSize, englishSize, size;
        const char* text;
    };
    // A size above 0 for the active language is applied, while 0 or -1 keeps the label's own 20.
    // In the fourth case English has 0, and the Chinese 32 is not used in its place.
    for (Case c : {Case{0, 32, 28, 32, "击败首领：3"}, Case{1, 32, 28, 28, "Bosses defeated: 3"},
                   Case{0, -1, -1, 20, "击败首领：3"}, Case{1, 32, 0, 20, "Bosses defeated: 3"},
                   Case{0, 0, 28, 20, "击败首领：3"}}) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.chineseSize));
        TextTable::languageIndex = c.language;
        eng::UiText& label = Label();
        TextTable::SetTextFromTable(label, "boss_count", "3", c.chineseSize, c.englishSize);
        EXPECT_EQ(label.text(), c.text);
        EXPECT_EQ(label.fontSize(), c.size);
    }
}

TEST_F(TextTableTest, TranslatedLabels) {
    TextTable::languageIndex = 1;
    eng::UiText& label = Label();
    TextTable::SetTranslatedText(label, "暴击", "", 30, 26);
    EXPECT_EQ(label.text(), "Critical");
    EXPECT_EQ(label.fontSize(), 26);
    TextTable::languageIndex = 0;
    // The same label is filled a second time: the new text replaces the old one instead of adding
    // to it, and the size goes from 26 to 30.
    TextTable::SetTranslatedText(label, "暴击", "!", 30, 26);
    EXPECT_EQ(label.text(), "暴击!");
    EXPECT_EQ(label.fontSize(), 30);
}

TEST_F(TextTableTest, AMissingEntryRaisesAnErrorNamingIt) {
    // A missing key is an error in both languages, unlike a missing translation, which is one only
    // in English.
    for (int language : {0, 1}) {
        TextTable::languageIndex = language;
        try {
            TextTable::GetText("no_such_key");
            FAIL() << "a missing key must raise";
        } catch (const MissingTextError& e) {
            EXPECT_NE(std::string(e.what()).find("no_such_key"), std::string::npos);
        }
    }
    TextTable::languageIndex = 1;
    try {
        TextTable::Translate("无此文字");
        FAIL() << "a missing translation must raise in English";
    } catch (const MissingTextError& e) {
        EXPECT_NE(std::string(e.what()).find("无此文字"), std::string::npos);
    }
    eng::UiText& label = Label();
    label.SetText("before");
    // The lookup has to fail before the label is touched, so the old text stays.
    EXPECT_THROW(TextTable::SetTextFromTable(label, "no_such_key"), MissingTextError);
    EXPECT_EQ(label.text(), "before");
}

TEST_F(TextTableTest, BrokenTextFilesAreLoadErrorsNamingTheFiles) {
    struct Case {
        const char* folder;
        std::vector<std::string> named;
    };
    // A duplicate is reported with the entry and both files that hold it; a malformed entry with
    // its key and its one file.
    for (const Case& c : {Case{"duplicate_key", {"greeting", "a_first.json", "b_second.json"}},
                          Case{"duplicate_translation", {"闪避", "a_first.json", "b_second.json"}},
                          Case{"bad_entry", {"half", "only.json"}}}) {
        SCOPED_TRACE(c.folder);
        try {
            TextTable::LoadFolder(kTexts + c.folder);
            FAIL() << "the folder must not load";
        } catch (const eng::DataError& e) {
            for (const auto& part : c.named)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
    // The tables loaded before stay in use.
    EXPECT_EQ(TextTable::GetText("farewell"), "Until we meet again");
}

TEST_F(TextTableTest, TheShippedTablesLoad) {
    // Drops the test texts the fixture loaded. The next lookup then loads the shipped tables by
    // itself, with no call to LoadFolder.
    TextTable::ResetInstance();
    EXPECT_NO_THROW(TextTable::HasKey("side_player"));
    TextTable::languageIndex = 0;
    EXPECT_EQ(TextTable::GetText("side_player"), "我方");
    TextTable::languageIndex = 1;
    EXPECT_EQ(TextTable::GetText("side_enemy"), "Enemies");
}

}  // namespace
