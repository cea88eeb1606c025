/*
 * Decides who may be hit, and supplies stateless helpers for random picks, saturating sums,
 * colours, saved values, description texts and clearing out children. The handle form of the
 * target test unwraps into the pointer form, which checks existence and hold-back before handing
 * over to IsEnemy. Highlighting runs the same placeholder filler twice: first to wrap the
 * arguments in the colour mark-up, then to put the wrapped arguments into the text.
 */
#include "core/game_util.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/player.hpp"
#include "core/unit.hpp"
#include "engine/core/random.hpp"

namespace {
// The fill step of a format: "{n}" takes args[n] as it is.
std::string FillPlaceholders(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument. A single closing brace outside a placeholder is copied as it is.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            std::size_t close = format.find('}', i);
            std::size_t index = 0;
            // An unclosed brace gives empty digits, which the check below turns into the error.
            auto digits = format.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1);
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // The whole text between the braces must be a number: for "{1x}" the parse stops at
            // the x, so end falls short and the format is refused.
            if (close == std::string_view::npos || digits.empty() || ec != std::errc() ||
                end != digits.data() + digits.size() || index >= args.size())
                throw std::out_of_range("text format \"" + std::string(format) +
                                        "\" has a placeholder without a value (" +
                                        std::to_string(args.size()) + " given)");
            // The argument is appended without being scanned again, so braces inside a value stay
            // literal.
            out += args[index];
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

bool OnSameSide(Unit& a, Unit& b) {
    return a.GetPlayer() == b.GetPlayer();
}
}  // namespace

bool GameUtil::IsValidEnemyTarget(Unit& attacker, const eng::Handle<Unit>& target) {
    return IsValidEnemyTarget(attacker, target.get());
}

bool GameUtil::IsValidEnemyTarget(Unit& attacker, Unit* t) {
    // A target whose destruction is under way counts as gone already.
    if (!t || t->object().IsDestroying()) return false;
    if (attacker.isIgnore) return false;
    return IsEnemy(attacker, *t);
}

bool GameUtil::IsEnemy(Unit& unit, Unit& target) {
    return !OnSameSide(unit, target) && !target.IsDead() && target.invincibleTime <= 0 &&
           target.object().activeInHierarchy();
}

float GameUtil::RandomFraction() {
    return static_cast<float>(eng::Random::Range(0, 100)) / 100.0f;
}

std::vector<int> GameUtil::ShuffledRange(int a, int b) {
    // A reversed range is empty; equal bounds give one value.
    if (b < a) return {};
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(b - a) + 1);
    // The counter is wider than int so that the loop can step past b and end even when b is the
    // largest int.
    for (long long v = a; v <= b; ++v) values.push_back(static_cast<int>(v));
    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        // Range leaves out its upper bound, so j is a valid index; it may equal i, which leaves
        // the value in place.
        int j = eng::Random::Range(0, n);
        std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
    }
    return values;
}

int GameUtil::AddNotBelowZero(int a, int b) {
    // The sum is formed in 64 bits and then limited: 3 and -5 give 0, while 2147483647 and 1 stay
    // at 2147483647.
    long long sum = static_cast<long long>(a) + b;
    if (sum < 0) return 0;
    return static_cast<int>(std::min<long long>(sum, 2147483647LL));
}

eng::Color GameUtil::ColorFromBytes(int r, int g, int b, float alpha) {
    // Channels are divided by 255 without clamping, so 255 becomes 1; alpha is passed through
    // unscaled.
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, alpha};
}

int GameUtil::ParseIntOr(const eng::Data& value, int fallback) {
    if (value.IsNull()) return fallback;
    std::string text = ToStringOr(value, "");
    // Surrounding blanks and a leading plus sign are accepted, like the writer may leave them.
    auto first = text.find_first_not_of(" \t\r\n");
    auto last = text.find_last_not_of(" \t\r\n");
    std::string_view digits;
    if (first != std::string::npos) digits = std::string_view(text).substr(first, last - first + 1);
    // from_chars takes a minus sign but no plus, so the plus is cut off here. A lone "+" is kept
    // and fails the parse.
    if (digits.size() > 1 && digits[0] == '+') digits.remove_prefix(1);
    int result = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    // The fallback serves null values alone: blank text, trailing characters as in "12a" and
    // overflow all raise.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument("\"" + text + "\" is not a 32-bit integer");
    return result;
}

std::string GameUtil::ToStringOr(const eng::Data& value, const std::string& fallback) {
    if (value.IsNull()) return fallback;
    if (value.IsString()) return value.AsString();
    return value.Dump();
}

std::string GameUtil::FormatHighlighted(std::string_view format,
                                        const std::vector<std::string>& args) {
    std::vector<std::string> wrapped;
    wrapped.reserve(args.size());
    for (const auto& a : args) wrapped.push_back(FillPlaceholders(kHighlightFormat, {a}));
    return FillPlaceholders(format, wrapped);
}

void GameUtil::DestroyAllChildren(eng::Object* parent) {
    if (!parent) return;
    while (!parent->children().empty()) {
        eng::Object* child = parent->children().back();
        // Detaching is what shrinks the list and ends the loop. Destruction waits for the end of
        // the frame, so without this step the same child would be found again.
        child->SetParent(nullptr);
        parent->scene().Destroy(child);
    }
}
