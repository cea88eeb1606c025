/*
 * Loads the JSON text files into two dictionaries and answers lookups in the current language.
 * Every lookup that needs the dictionaries goes through Get, which loads the default folder on
 * first use, so no explicit set-up call is required. LoadFolder builds a complete new set before
 * it swaps it in, so a faulty file leaves the earlier tables in force. The language is separate
 * state: changing it affects the next lookup without a reload, but labels filled earlier keep
 * their text until they are set again.
 */
#include "core/text_table.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/storage.hpp"
#include "engine/ui/ui_text.hpp"

namespace {
// Never returns, so callers can go on with the checked value without an else branch.
[[noreturn]] void FailFile(const std::filesystem::path& file, const std::string& what) {
    throw eng::DataError("text file " + file.string() + ": " + what);
}

// Rejects an empty wording while loading, so the gap shows up then and not later as a blank label.
const std::string& NonEmptyText(const eng::Data& v, const std::filesystem::path& file,
                                const std::string& where) {
    if (!v.IsString() || v.AsString().empty()) FailFile(file, where + " must be a non-empty text");
    return v.AsString();
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}
}  // namespace

TextTable::Tables& TextTable::Get() {
    // This is a reference to the slot, not a copy, so the pointer stored by LoadFolder is visible
    // here right after the call.
    auto& slot = TablesSlot();
    if (!slot) LoadFolder(eng::Assets::Root() / "texts");
    return *slot;
}

void TextTable::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened does not throw in the loop header; the
    // loop finds no files and the failure is reported after it.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (ec) throw eng::AssetError("text folder " + folder.string() + " cannot be read");
    // Sorting fixes which file is named first in a duplicate error. It never decides which text
    // wins, as duplicates across files are refused.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename() < b.filename(); });

    auto tables = std::make_unique<Tables>();
    // These remember which file defined each entry, for the duplicate messages only, and are gone
    // when loading ends.
    std::map<std::string, std::filesystem::path, std::less<>> keyFile, textFile;
    for (const auto& file : files) {
        auto text = eng::Storage::ReadFile(file);
        if (!text) FailFile(file, "cannot be read");
        eng::Data doc = eng::Data::Parse(*text, file.string());
        if (!doc.IsObject()) FailFile(file, "must hold one object");
        // An unknown section is refused, so a misspelt "tabel" fails loudly and does not silently
        // lose its texts.
        for (const auto& [section, value] : doc.Members())
            if (section != "table" && section != "translations")
                FailFile(file, "unknown section " + Quoted(section));

        // A null section counts as absent, so a file may carry just one of the two.
        const eng::Data& table = doc["table"];
        if (!table.IsNull() && !table.IsObject()) FailFile(file, "\"table\" must be an object");
        if (table.IsObject()) {
            for (const auto& [key, texts] : table.Members()) {
                if (auto seen = keyFile.find(key); seen != keyFile.end())
                    throw eng::DataError("text key " + Quoted(key) + " is defined in both " +
                                         seen->second.string() + " and " + file.string());
                if (!texts.IsArray() || texts.size() != 2)
                    FailFile(file, "key " + Quoted(key) + " needs [Chinese, English]");
                // The order matches languageIndex: position 0 is Chinese, position 1 English.
                tables->textTable[key] = {
                    NonEmptyText(texts[0], file, "Chinese of " + Quoted(key)),
                    NonEmptyText(texts[1], file, "English of " + Quoted(key))};
                keyFile[key] = file;
            }
        }

        const eng::Data& translations = doc["translations"];
        if (!translations.IsNull() && !translations.IsObject())
            FailFile(file, "\"translations\" must be an object");
        if (translations.IsObject()) {
            for (const auto& [chinese, english] : translations.Members()) {
                if (auto seen = textFile.find(chinese); seen != textFile.end())
                    throw eng::DataError("translation of " + Quoted(chinese) +
                                         " is defined in both " + seen->second.string() + " and " +
                                         file.string());
                tables->translations[chinese] =
                    NonEmptyText(english, file, "translation of " + Quoted(chinese));
                textFile[chinese] = file;
            }
        }
    }
    // The previous tables are freed here, so references obtained from GetText or GetEntry must not
    // be kept across a reload or a reset.
    TablesSlot() = std::move(tables);
}

void TextTable::ResetInstance() {
    TablesSlot().reset();
    // This is the start value of the header, not the player's choice; LoadLanguageSetting has to
    // run again to bring that back.
    languageIndex = 1;
}

void TextTable::LoadLanguageSetting() {
    // Here -1 stands for "nothing stored yet" and leads to Chinese being saved. A stored 7 also
    // gives Chinese, but the stored value is left alone.
    int stored = eng::Prefs::GetInt(kLanguageKey, -1);
    if (stored == -1) {
        eng::Prefs::SetInt(kLanguageKey, 0);
        stored = 0;
    }
    // Only the settings panel writes the value, and it writes 0 or 1; anything else is
    // treated as the default language rather than indexing past the two texts.
    languageIndex = (stored == 1) ? 1 : 0;
}

const std::array<std::string, 2>& TextTable::GetEntry(std::string_view key) {
    const auto& table = Get().textTable;
    auto it = table.find(key);
    if (it == table.end()) throw MissingTextError("no text for key " + Quoted(key));
    return it->second;
}

const std::string& TextTable::GetText(std::string_view key) {
    // Any index other than 0 reads as English, so the access stays within the two entries.
    return GetEntry(key)[languageIndex == 0 ? 0 : 1];
}

std::string TextTable::Translate(std::string_view chinese) {
    // Chinese never consults the dictionary, so a missing translation raises its error only when
    // the language is English.
    if (languageIndex == 0) return std::string(chinese);
    const auto& translations = Get().translations;
    auto it = translations.find(chinese);
    if (it == translations.end())
        throw MissingTextError("no English translation of " + Quoted(chinese));
    return it->second;
}

bool TextTable::HasKey(std::string_view key) {
    const auto& table = Get().textTable;
    return table.find(key) != table.end();
}

bool TextTable::HasTranslation(std::string_view chinese) {
    const auto& translations = Get().translations;
    return translations.find(chinese) != translations.end();
}

void TextTable::SetTextFromTable(eng::UiText& label, std::string_view key, std::string_view suffix,
                                 int chineseSize, int englishSize) {
    // The text is looked up before the label is touched, so an unknown key throws and leaves the
    // label as it was.
    label.SetText(GetText(key) + std::string(suffix));
    ApplyFontSize(label, chineseSize, englishSize);
}

void TextTable::SetTranslatedText(eng::UiText& label, std::string_view chinese,
                                  std::string_view suffix, int chineseSize, int englishSize) {
    label.SetText(Translate(chinese) + std::string(suffix));
    ApplyFontSize(label, chineseSize, englishSize);
}

void TextTable::ApplyFontSize(eng::UiText& label, int chineseSize, int englishSize) {
    // Only the current language's size applies: with sizes 30 and 24, an English label gets 24.
    if (chineseSize > 0 && languageIndex == 0) label.SetFontSize(chineseSize);
    if (englishSize > 0 && languageIndex == 1) label.SetFontSize(englishSize);
}

// The dictionaries, built on first use; none after a reset until the next use.
std::unique_ptr<TextTable::Tables>& TextTable::TablesSlot() {
    // A function-local static is built on the first call, so it is ready even if another static
    // object's initialiser asks for a text.
    static std::unique_ptr<TextTable::Tables> slot;
    return slot;
}
