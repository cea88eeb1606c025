/*
 * Converts between JSON text and the Data tree, and implements reading, changing and comparing
 * that tree. Parse and TryParse first scan the raw text for nesting depth, then let nlohmann parse
 * it and copy the result with FromJson; Dump goes the other way through ToJson. Both converters
 * recurse once per level, which the scan bounds for parsed text. Readers of a single value throw
 * DataError on the wrong kind, while const lookups by key, Elements and Members answer with shared
 * empty values instead.
 */
#include "engine/core/data.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
using json = nlohmann::ordered_json;

// The deepest our own files go is a handful of levels; a file nested thousands deep is broken
// or hostile, and reading it recursively would overflow the stack.
constexpr int kMaxDepth = 256;

// True when the text's arrays and objects nest deeper than kMaxDepth (brackets inside strings
// do not count). Runs before the JSON library sees the text.
bool NestsTooDeep(std::string_view text) {
    // 256 nested arrays pass; the 257th open bracket returns true at once. Unmatched closing
    // brackets can take the count below zero, and such text is left for the parser to reject.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it are still not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

Data FromJson(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return Data();
        case json::value_t::boolean: return Data(j.get<bool>());
        case json::value_t::number_integer: return Data(j.get<std::int64_t>());
        // The parser reports non-negative whole numbers as unsigned, so a plain 5 comes through
        // here and becomes an int64. 9223372036854775808 is one past the int64 maximum and is kept
        // as a double, for which IsInteger is false.
        case json::value_t::number_unsigned: {
            std::uint64_t u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Data(static_cast<double>(u));
            return Data(static_cast<std::int64_t>(u));
        }
        case json::value_t::number_float: return Data(j.get<double>());
        case json::value_t::string: return Data(j.get<std::string>());
        case json::value_t::array: {
            Data a = Data::MakeArray();
            for (const auto& e : j) a.push_back(FromJson(e));
            return a;
        }
        case json::value_t::object: {
            Data o = Data::MakeObject();
            for (auto it = j.begin(); it != j.end(); ++it) o[it.key()] = FromJson(it.value());
            return o;
        }
        default: return Data();
    }
}

json ToJson(const Data& d) {
    switch (d.kind()) {
        case Data::Kind::Null: return nullptr;
        case Data::Kind::Bool: return d.AsBool();
        case Data::Kind::Number:
            // Integers are written from the int64, since a double holds every whole number exactly
            // only up to 2^53.
            if (d.IsInteger()) return d.AsInt64();
            // JSON has no infinity or NaN; they are written as null and so read back as null.
            if (!std::isfinite(d.AsNumber())) return nullptr;
            return d.AsNumber();
        case Data::Kind::String: return d.AsString();
        case Data::Kind::Array: {
            json a = json::array();
            for (const auto& e : d.Elements()) a.push_back(ToJson(e));
            return a;
        }
        case Data::Kind::Object: {
            json o = json::object();
            for (const auto& [k, v] : d.Members()) o[k] = ToJson(v);
            return o;
        }
    }
    return nullptr;
}

const char* KindName(Data::Kind k) {
    switch (k) {
        case Data::Kind::Null: return "null";
        case Data::Kind::Bool: return "a boolean";
        case Data::Kind::Number: return "a number";
        case Data::Kind::String: return "a string";
        case Data::Kind::Array: return "an array";
        case Data::Kind::Object: return "an object";
    }
    return "?";
}

[[noreturn]] void WrongKind(Data::Kind want, Data::Kind got) {
    throw DataError(std::string("expected ") + KindName(want) + ", found " + KindName(got));
}

const Data& NullValue() {
    // One object for the whole program, so the reference given for a missing key stays valid after
    // the call.
    static const Data null;
    return null;
}
}  // namespace

Data Data::Parse(std::string_view text, std::string_view source) {
    if (NestsTooDeep(text))
        throw DataError(std::string(source) + ": JSON nested deeper than " +
                        std::to_string(kMaxDepth) + " levels");
    try {
        return FromJson(json::parse(text.begin(), text.end()));
    } catch (const json::exception& e) {
        throw DataError(std::string(source) + ": not valid JSON: " + e.what());
    }
}

bool Data::TryParse(std::string_view text, Data& out) {
    if (NestsTooDeep(text)) return false;
    // The last argument turns exceptions off: bad text gives a discarded value, and out keeps what
    // it held.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return false;
    out = FromJson(j);
    return true;
}

std::string Data::Dump(int indent) const { return ToJson(*this).dump(indent); }

bool Data::AsBool() const {
    if (kind_ != Kind::Bool) WrongKind(Kind::Bool, kind_);
    return bool_;
}
double Data::AsNumber() const {
    if (kind_ != Kind::Number) WrongKind(Kind::Number, kind_);
    return num_;
}
std::int64_t Data::AsInt64() const {
    if (kind_ != Kind::Number) WrongKind(Kind::Number, kind_);
    if (isInt_) return int_;
    // Saturate: a number from a file may be anything a double holds.
    if (std::isnan(num_)) return 0;
    // Converting a double outside the int64 range is undefined, so both ends are handled before
    // the cast. A double cannot hold 2^63 - 1; the upper literal rounds to 2^63, the first value
    // that does not fit.
    if (num_ <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    if (num_ >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::trunc(num_));
}
float Data::AsFloat() const {
    double v = AsNumber();
    constexpr double kMax = std::numeric_limits<float>::max();
    // The cast is undefined beyond float's range, so 1e300 becomes infinity by hand. NaN fails
    // both comparisons and goes through the cast.
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}
// Narrows in two steps: 3e9 fits an int64 and is then cut to 2147483647. Fractions drop towards
// zero, so -2.7 gives -2.
int Data::AsInt() const {
    std::int64_t v = AsInt64();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}
const std::string& Data::AsString() const {
    if (kind_ != Kind::String) WrongKind(Kind::String, kind_);
    return str_;
}

std::size_t Data::size() const {
    if (kind_ == Kind::Array) return arr_.size();
    if (kind_ == Kind::Object) return obj_.size();
    return 0;
}
const Data& Data::operator[](std::size_t i) const {
    if (kind_ != Kind::Array) WrongKind(Kind::Array, kind_);
    if (i >= arr_.size()) throw DataError("index " + std::to_string(i) + " out of range");
    return arr_[i];
}
Data& Data::operator[](std::size_t i) {
    if (kind_ != Kind::Array) WrongKind(Kind::Array, kind_);
    if (i >= arr_.size()) throw DataError("index " + std::to_string(i) + " out of range");
    return arr_[i];
}
// A null value becomes an array on the first push, so a list can be built from a default Data.
// Growth may move the elements, which ends references to them.
void Data::push_back(Data v) {
    if (kind_ == Kind::Null) kind_ = Kind::Array;
    if (kind_ != Kind::Array) WrongKind(Kind::Array, kind_);
    arr_.push_back(std::move(v));
}
// Other kinds give a shared empty vector, so a loop over the result runs zero times.
const std::vector<Data>& Data::Elements() const {
    static const std::vector<Data> none;
    return kind_ == Kind::Array ? arr_ : none;
}

bool Data::Has(std::string_view key) const {
    if (kind_ != Kind::Object) return false;
    for (const auto& m : obj_)
        if (m.first == key) return true;
    return false;
}
const Data& Data::operator[](std::string_view key) const {
    if (kind_ == Kind::Object)
        for (const auto& m : obj_)
            if (m.first == key) return m.second;
    return NullValue();
}
// A null value becomes an object, and a missing key is added at the end as null. Adding may move
// the other members, so do not hold a reference from an earlier call across one that can insert.
// Searching first keeps the keys unique.
Data& Data::operator[](std::string_view key) {
    if (kind_ == Kind::Null) kind_ = Kind::Object;
    if (kind_ != Kind::Object) WrongKind(Kind::Object, kind_);
    for (auto& m : obj_)
        if (m.first == key) return m.second;
    obj_.emplace_back(std::string(key), Data());
    return obj_.back().second;
}
bool Data::Erase(std::string_view key) {
    if (kind_ != Kind::Object) return false;
    for (auto it = obj_.begin(); it != obj_.end(); ++it)
        if (it->first == key) {
            // Later members shift down by one, which keeps the insertion order.
            obj_.erase(it);
            return true;
        }
    return false;
}
const std::vector<Data::Member>& Data::Members() const {
    static const std::vector<Member> none;
    return kind_ == Kind::Object ? obj_ : none;
}

bool Data::operator==(const Data& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::Null: return true;
        case Kind::Bool: return bool_ == o.bool_;
        // Whether the number came as an integer does not matter: 1 equals 1.0.
        case Kind::Number: return num_ == o.num_;
        case Kind::String: return str_ == o.str_;
        case Kind::Array: return arr_ == o.arr_;
        // Members are compared in order, so the same keys and values in another order make the
        // objects unequal.
        case Kind::Object: return obj_ == o.obj_;
    }
    return false;
}

}  // namespace eng
