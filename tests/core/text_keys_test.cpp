// Every text the code asks for by a literal key or Chinese wording exists in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/text_table.hpp"
#include "engine/core/data.hpp"

namespace {

// One text the code or a scene asks for, with the source file or object path that is printed when
// its check fails.
struct Use {
    std::string text;
    std::string where;
};

// The literal first (or, for the label operations, second) argument of each call.
std::vector<Use> FindUses(const std::string& name, const std::regex& call) {
    std::vector<Use> uses;
    // The scan reads the source tree itself, so that tree must be present when the test runs. Only
    // src is covered, which keeps the made-up keys in the tests out of the result.
    const std::filesystem::path src = std::filesystem::path(JIANGHU_SOURCE_DIR) / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        // The file is searched as one string, not line by line, so a call whose argument stands on
        // the next line is still found.
        const std::string code = ss.str();
        if (code.find(name) == std::string::npos) continue;  // keeps the scan quick
        // The iterator refers to code and call without copying them, so both must outlive the
        // loop. Group 1 is the literal without its quotes, with escapes left as they are written
        // in the source.
        for (auto it = std::sregex_iterator(code.begin(), code.end(), call);
             it != std::sregex_iterator(); ++it)
            uses.push_back({(*it)[1].str(), entry.path().lexically_relative(src).string()});
    }
    return uses;
}

// A whole string literal as the argument; a key built by concatenation is not matched.
const std::string kLiteral = R"re("((?:[^"\\]|\\.)*)"\s*[,)])re";
// The word boundary keeps out longer names that merely end in GetText. GetText("a_key") yields
// a_key, while GetText("prefix_" + name) has a plus sign where the literal must be followed by a
// comma or a closing bracket.
const std::string kByKey = R"re(\bGetText\s*\(\s*)re" + kLiteral;
// The label argument is skipped up to a comma. Barring semicolons and quotes from the skipped part
// stops the match from running into a later statement or past an earlier literal.
const std::string kLabelByKey = R"re(\bSetTextFromTable\s*\([^;"]*?,\s*)re" + kLiteral;
// SetTranslatedText is not caught here, since an opening bracket has to follow the word Translate.
const std::string kByText = R"re(\bTranslate\s*\(\s*)re" + kLiteral;
const std::string kLabelByText = R"re(\bSetTranslatedText\s*\([^;"]*?,\s*)re" + kLiteral;

// Resets the table on both sides of each test, so the checks run against the shipped texts and not
// against a folder another test loaded.
class TextKeysTest : public ::testing::Test {
  protected:
    TextKeysTest() { TextTable::ResetInstance(); }
    ~TextKeysTest() override { TextTable::ResetInstance(); }
};

TEST_F(TextKeysTest, EveryKeyTheCodeNamesHasBothTexts) {
    // The plain name must be part of each call the pattern matches, because a file that lacks it
    // is passed over before the pattern is tried.
    auto uses = FindUses("GetText", std::regex(kByKey));
    for (auto& u : FindUses("SetTextFromTable", std::regex(kLabelByKey))) uses.push_back(u);
    for (const auto& u : uses) {
        SCOPED_TRACE(u.where);
        // Ends the test at an unknown key, so GetEntry is asked only for keys that exist. Of its
        // two texts, index 0 is the Chinese one and index 1 the English one.
        ASSERT_TRUE(TextTable::HasKey(u.text)) << "no text for key \"" << u.text << "\"";
        const auto& texts = TextTable::GetEntry(u.text);
        EXPECT_FALSE(texts[0].empty()) << u.text;
        EXPECT_FALSE(texts[1].empty()) << u.text;
    }
}

TEST_F(TextKeysTest, EveryChineseTextTheCodeTranslatesHasItsEnglish) {
    auto uses = FindUses("Translate", std::regex(kByText));
    for (auto& u : FindUses("SetTranslatedText", std::regex(kLabelByText))) uses.push_back(u);
    // Translations matter only in English, index 1; in Chinese the wording is returned as it is.
    TextTable::languageIndex = 1;
    for (const auto& u : uses) {
        SCOPED_TRACE(u.where);
        EXPECT_TRUE(TextTable::HasTranslation(u.text)) << "no English for \"" << u.text << "\"";
    }
}

// The keys of the scenes' table labels, with the object that names each.
void CollectSceneKeys(const eng::Data& object, const std::string& where, std::vector<Use>& out) {
    // The path grows with each level, so a label might read menu.json/Canvas/Title. An object
    // without a name shows as a question mark.
    std::string name = where + "/" + object["name"].GetString("?");
    for (const eng::Data& c : object["components"].Elements())
        if (c["type"].GetString("") == "TableLabel") out.push_back({c["key"].GetString(""), name});
    for (const eng::Data& child : object["children"].Elements()) CollectSceneKeys(child, name, out);
}

TEST_F(TextKeysTest, EveryKeyAScenesLabelNamesHasBothTexts) {
    std::vector<Use> uses;
    const auto scenes = std::filesystem::path(JIANGHU_SOURCE_DIR) / "assets" / "scenes";
    // Only files directly in the folder are read; subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        eng::Data scene = eng::Data::Parse(ss.str(), entry.path().string());
        for (const eng::Data& o : scene["objects"].Elements())
            CollectSceneKeys(o, entry.path().filename().string(), uses);
    }
    // With no labels collected the loop below would pass without checking anything, for instance
    // if the component type were renamed.
    ASSERT_FALSE(uses.empty()) << "no scene names its labels by key";
    for (const auto& u : uses) {
        SCOPED_TRACE(u.where);
        ASSERT_TRUE(TextTable::HasKey(u.text)) << "no text for key \"" << u.text << "\"";
        EXPECT_FALSE(TextTable::GetEntry(u.text)[0].empty()) << u.text;
        EXPECT_FALSE(TextTable::GetEntry(u.text)[1].empty()) << u.text;
    }
}

TEST_F(TextKeysTest, TheScanFindsCallsOfEveryForm) {
    // Guards the patterns themselves against silently matching nothing.
    const std::string sample =
        R"(TextTable::GetText("a_key"); TextTable::SetTextFromTable(*label, "b_key", "", 32, 28);
           TextTable::Translate("丙"); TextTable::SetTranslatedText(lbl, "丁", "x");
           TextTable::GetText("prefix_" + name); TextTable::Translate("前缀" + s);)";
    // Collects group 1 of each match, as FindUses does, but from the sample instead of the source
    // files.
    auto matches = [&sample](const std::string& pattern) {
        std::vector<std::string> found;
        std::regex re(pattern);
        for (auto it = std::sregex_iterator(sample.begin(), sample.end(), re);
             it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1].str());
        return found;
    };
    // Comparing whole lists also proves what must not match: the concatenated arguments on the
    // last sample line, and literals that follow the key, such as "x" after the label's Chinese
    // text.
    EXPECT_EQ(matches(kByKey), std::vector<std::string>{"a_key"});
    EXPECT_EQ(matches(kLabelByKey), std::vector<std::string>{"b_key"});
    EXPECT_EQ(matches(kByText), std::vector<std::string>{"丙"});
    EXPECT_EQ(matches(kLabelByText), std::vector<std::string>{"丁"});
}

}  // namespace
