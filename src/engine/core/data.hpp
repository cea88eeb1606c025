#pragma once
// A JSON value for game code: parse, read, build and write JSON without seeing the JSON
// library. Objects keep their keys in insertion order.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Raised for text that is not JSON, or for a value of the wrong kind. The message names
// the source (a file or a description) it came from.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Data {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, Data>;

    Data() = default;
    Data(std::nullptr_t) {}
    Data(bool b) : kind_(Kind::Bool), bool_(b) {}
    Data(int v) : kind_(Kind::Number), num_(v), int_(v), isInt_(true) {}
    Data(std::int64_t v) : kind_(Kind::Number), num_(static_cast<double>(v)), int_(v), isInt_(true) {}
    Data(float v) : kind_(Kind::Number), num_(v) {}
    Data(double v) : kind_(Kind::Number), num_(v) {}
    Data(const char* s) : kind_(Kind::String), str_(s) {}
    Data(std::string s) : kind_(Kind::String), str_(std::move(s)) {}
    Data(std::string_view s) : kind_(Kind::String), str_(s) {}

    static Data MakeArray() { Data d; d.kind_ = Kind::Array; return d; }
    static Data MakeObject() { Data d; d.kind_ = Kind::Object; return d; }

    // Parses JSON text; throws DataError naming `source` on malformed text.
    static Data Parse(std::string_view text, std::string_view source);
    // Parses without throwing; false on malformed text.
    static bool TryParse(std::string_view text, Data& out);
    // JSON text; indent < 0 gives one line.
    std::string Dump(int indent = -1) const;

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsInteger() const { return kind_ == Kind::Number && isInt_; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // Strict readers: throw DataError on the wrong kind.
    bool AsBool() const;
    double AsNumber() const;
    std::int64_t AsInt64() const;
    int AsInt() const;
    // Beyond a float's range gives an infinity (readers of data check numbers are finite).
    float AsFloat() const;
    const std::string& AsString() const;

    // Lenient readers with a fallback.
    bool GetBool(bool fallback) const { return IsBool() ? bool_ : fallback; }
    double GetNumber(double fallback) const { return IsNumber() ? num_ : fallback; }
    std::string GetString(const std::string& fallback) const { return IsString() ? str_ : fallback; }

    // Arrays.
    std::size_t size() const;
    const Data& operator[](std::size_t i) const;
    Data& operator[](std::size_t i);
    const Data& operator[](int i) const { return (*this)[static_cast<std::size_t>(i)]; }
    Data& operator[](int i) { return (*this)[static_cast<std::size_t>(i)]; }
    void push_back(Data v);
    const std::vector<Data>& Elements() const;

    // Objects. A missing key reads as a null value; the writable form inserts it.
    bool Has(std::string_view key) const;
    const Data& operator[](std::string_view key) const;
    const Data& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    Data& operator[](std::string_view key);
    Data& operator[](const char* key) { return (*this)[std::string_view(key)]; }
    bool Erase(std::string_view key);
    const std::vector<Member>& Members() const;

    bool operator==(const Data& o) const;

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double num_ = 0;
    std::int64_t int_ = 0;
    bool isInt_ = false;
    std::string str_;
    std::vector<Data> arr_;
    std::vector<Member> obj_;
};

}  // namespace eng
