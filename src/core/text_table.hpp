#pragma once
// Every text the game shows, in Chinese (language 0) and English (language 1). Texts are
// found by key in the text table, or by their Chinese wording in the translations. Both come
// from the JSON files under assets/texts/, read on first use.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {
class UiText;
}

// A key or a Chinese text that the tables lack.
class MissingTextError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TextTable {
  public:
    // The preference that keeps the player's language.
    static constexpr const char* kLanguageKey = "language";

    // 0 Chinese, 1 English. English until the stored setting is read.
    static inline int languageIndex = 1;

    // Reads the stored language, storing Chinese on the first run; a stored value other than
    // 0 or 1 reads as Chinese.
    static void LoadLanguageSetting();
    // The text of the key in the current language.
    static const std::string& GetText(std::string_view key);
    // Puts the key's text and the suffix on the label, with the font size of the language
    // (a size of 0 or below leaves the label's size alone).
    static void SetTextFromTable(eng::UiText& label, std::string_view key,
                                 std::string_view suffix = "", int chineseSize = -1,
                                 int englishSize = -1);
    // A Chinese text in the current language: itself in Chinese, its translation in English.
    static std::string Translate(std::string_view chinese);
    static void SetTranslatedText(eng::UiText& label, std::string_view chinese,
                                  std::string_view suffix = "", int chineseSize = -1,
                                  int englishSize = -1);

    // Whether the tables hold an entry (the key check of the tests).
    static bool HasKey(std::string_view key);
    static bool HasTranslation(std::string_view chinese);
    // Both texts of a key; raises MissingTextError for an unknown key.
    static const std::array<std::string, 2>& GetEntry(std::string_view key);

    // Reads every *.json of the folder (by file name) now, replacing what was loaded. Each file
    // is {"table": {"key": ["中文", "English"]}, "translations": {"中文": "English"}}; a key or
    // Chinese text given twice, or an entry of the wrong form, raises an error naming the files.
    static void LoadFolder(const std::filesystem::path& folder);
    // Forgets the tables and the language, as at program start (tests).
    static void ResetInstance();

  private:
    struct Tables {
        std::map<std::string, std::array<std::string, 2>, std::less<>> textTable;
        std::map<std::string, std::string, std::less<>> translations;
    };
    static Tables& Get();
    static std::unique_ptr<Tables>& TablesSlot();
    static void ApplyFontSize(eng::UiText& label, int chineseSize, int englishSize);
};
