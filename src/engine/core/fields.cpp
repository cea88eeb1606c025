/*
 * Reads named values from a Data object into component fields, checking type and range on the way.
 * The Field calls go through Take, which notes the name, so that Unread can list what nobody asked
 * for. Object paths cannot be followed while the tree is still being built, so Reference and
 * References queue closures in a list that nested readers share, to be run once the objects exist.
 * The path walk those closures use and the table that makes components by name are also here.
 */
#include "engine/core/fields.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/object.hpp"

namespace eng {

// The Data is held by reference and must outlive the reader. Without a root, paths with a leading
// slash start at self.
FieldReader::FieldReader(const Data& fields, std::string source, Object* self, Object* root)
    : fields_(fields),
      source_(std::move(source)),
      self_(self),
      root_(root ? root : self),
      resolvers_(std::make_shared<std::vector<Resolver>>()) {}

bool FieldReader::Has(std::string_view name) const { return fields_.Has(name); }

// Noting the name is what keeps a field out of Unread. A null pointer means the field is absent,
// and the Field methods then leave the caller's default alone. A field present as JSON null gives
// a real pointer and goes on to the type check, so for most types it is an error.
const Data* FieldReader::Take(std::string_view name) {
    if (!fields_.Has(name)) return nullptr;
    read_.emplace_back(name);
    return &fields_[name];
}

// An absent field and an explicit null look the same here; Has tells them apart without marking
// the field as read.
const Data& FieldReader::Raw(std::string_view name) {
    const Data* d = Take(name);
    static const Data null;
    return d ? *d : null;
}

void FieldReader::Fail(std::string_view field, std::string_view what) const {
    throw FieldError(source_ + ": field '" + std::string(field) + "' " + std::string(what));
}

namespace {
std::string Shown(double v) {
    char buf[32];
    // Nine digits show a bound of 1000000 in full, where plain %g would print 1e+06.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Checks a number against its range; the message names the range and the value found.
double Checked(const FieldReader& r, std::string_view name, const Data& d, NumberRange range,
               const char* what = "a number") {
    // Fail throws and never returns, so the lines after a check may rely on it having passed.
    if (!d.IsNumber()) r.Fail(name, std::string("must be ") + what);
    double v = d.AsNumber();
    // NaN compares false against both bounds, so the range tests alone would let it through.
    if (!std::isfinite(v) || v < range.min || v > range.max)
        r.Fail(name, std::string("must be ") + what + " from " + Shown(range.min) + " to " +
                         Shown(range.max) + ", not " + Shown(v));
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

float FieldReader::Number(std::string_view field, const Data& d, NumberRange range) const {
    // The range is tested on the double, before narrowing, so the error shows the value as it was
    // found.
    return static_cast<float>(Checked(*this, field, d, range));
}

void FieldReader::Field(std::string_view name, int& v, NumberRange range) {
    if (const Data* d = Take(name))
        v = static_cast<int>(Checked(*this, name, *d, range, "a whole number"));
}
void FieldReader::Field(std::string_view name, float& v, NumberRange range) {
    if (const Data* d = Take(name)) v = Number(name, *d, range);
}
void FieldReader::Field(std::string_view name, double& v, NumberRange range) {
    if (const Data* d = Take(name)) v = Checked(*this, name, *d, range);
}
void FieldReader::Field(std::string_view name, bool& v) {
    if (const Data* d = Take(name)) {
        if (d->IsBool())
            v = d->AsBool();
        else if (d->IsNumber())
            v = d->AsNumber() != 0;
        else
            Fail(name, "must be true or false");
    }
}
void FieldReader::Field(std::string_view name, std::string& v) {
    if (const Data* d = Take(name)) {
        if (!d->IsString()) Fail(name, "must be a string");
        v = d->AsString();
    }
}
void FieldReader::Field(std::string_view name, Vec2& v, NumberRange range) {
    if (const Data* d = Take(name)) {
        if (!d->IsArray() || d->size() != 2) Fail(name, "must be [x, y]");
        // Both parts are checked before the assignment, so a bad one leaves v as it was.
        v = {Number(name, (*d)[0], range), Number(name, (*d)[1], range)};
    }
}
void FieldReader::Field(std::string_view name, Vec3& v, NumberRange range) {
    if (const Data* d = Take(name)) {
        if (!d->IsArray() || d->size() < 2 || d->size() > 3) Fail(name, "must be [x, y] or [x, y, z]");
        // With two numbers z becomes 0; it does not keep the value v had before.
        v = {Number(name, (*d)[0], range), Number(name, (*d)[1], range),
             d->size() == 3 ? Number(name, (*d)[2], range) : 0.0f};
    }
}
void FieldReader::Field(std::string_view name, Color& v) {
    if (const Data* d = Take(name)) {
        if (d->IsString()) {
            // "#rrggbb" or "#rrggbbaa"
            if (!ParseHexColor(d->AsString(), v))
                Fail(name, "must be a colour \"#rrggbb\" or \"#rrggbbaa\", not \"" + d->AsString() +
                               "\"");
            return;
        }
        if (!d->IsArray() || d->size() < 3 || d->size() > 4)
            Fail(name, "must be a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
        // Array parts use the same scale as the result of a hex colour, where ff is 1.0, and are
        // bound only by kAny. A missing alpha means opaque.
        v = {Number(name, (*d)[0]), Number(name, (*d)[1]), Number(name, (*d)[2]),
             d->size() == 4 ? Number(name, (*d)[3]) : 1.0f};
    }
}
void FieldReader::Field(std::string_view name, TemplateRef& v) {
    if (const Data* d = Take(name)) {
        // Null is a valid value here: it clears a default that the component set.
        if (d->IsNull()) {
            v = {};
            return;
        }
        if (!d->IsString()) Fail(name, "must be a template name");
        v = TemplateRef(d->AsString());
    }
}
void FieldReader::Field(std::string_view name, std::vector<int>& v) {
    if (const Data* d = Take(name)) {
        if (!d->IsArray()) Fail(name, "must be a list of numbers");
        // A list in the data replaces the default list and is not added to it.
        v.clear();
        for (const auto& e : d->Elements()) {
            if (!e.IsNumber()) Fail(name, "must be a list of numbers");
            v.push_back(static_cast<int>(Checked(*this, name, e, kAny, "a list of whole numbers")));
        }
    }
}
void FieldReader::Field(std::string_view name, std::vector<float>& v, NumberRange range) {
    if (const Data* d = Take(name)) {
        if (!d->IsArray()) Fail(name, "must be a list of numbers");
        v.clear();
        for (const auto& e : d->Elements()) v.push_back(Number(name, e, range));
    }
}
void FieldReader::Field(std::string_view name, std::vector<std::string>& v) {
    if (const Data* d = Take(name)) {
        if (!d->IsArray()) Fail(name, "must be a list of strings");
        v.clear();
        for (const auto& e : d->Elements()) {
            if (!e.IsString()) Fail(name, "must be a list of strings");
            v.push_back(e.AsString());
        }
    }
}
void FieldReader::Field(std::string_view name, std::vector<TemplateRef>& v) {
    if (const Data* d = Take(name)) {
        if (!d->IsArray()) Fail(name, "must be a list of template names");
        v.clear();
        for (const auto& e : d->Elements()) {
            if (e.IsNull()) {
                // Null keeps its place as an empty reference, so positions match the list in the
                // file.
                v.emplace_back();
            } else if (e.IsString()) {
                v.emplace_back(e.AsString());
            } else {
                Fail(name, "must be a list of template names");
            }
        }
    }
}

void FieldReader::Reference(std::string_view name, std::function<void(Object*)> set) {
    const Data* d = Take(name);
    if (!d) return;
    // Null needs no lookup, so the setter runs at once instead of being queued.
    if (d->IsNull()) {
        set(nullptr);
        return;
    }
    if (!d->IsString()) Fail(name, "must be an object path");
    std::string path = d->AsString();
    Object* self = self_;
    Object* root = root_;
    std::string src = source_;
    std::string field(name);
    // The closure runs later, when this reader may be gone, so it holds its own copies and does
    // not capture this. Whatever the setter refers to, and the objects behind self and root, must
    // still be alive then. A path that leads nowhere is reported only at that point, with the
    // source and field saved here.
    resolvers_->push_back([self, root, path, set, src, field] {
        Object* o = ResolveObjectPath(self, root, path);
        if (!o) throw FieldError(src + ": field '" + field + "' names no object at '" + path + "'");
        set(o);
    });
}

// Types are checked now, paths are followed later. The setter gets the whole list in one call, in
// file order, with nullptr for null entries; one path that names no object throws before the
// setter runs.
void FieldReader::References(std::string_view name, std::function<void(std::vector<Object*>)> set) {
    const Data* d = Take(name);
    if (!d) return;
    if (!d->IsArray()) Fail(name, "must be a list of object paths");
    std::vector<std::string> paths;
    for (const auto& e : d->Elements()) {
        if (!e.IsString() && !e.IsNull()) Fail(name, "must be a list of object paths");
        paths.push_back(e.IsString() ? e.AsString() : "");
    }
    Object* self = self_;
    Object* root = root_;
    std::string src = source_;
    std::string field(name);
    resolvers_->push_back([self, root, paths, set, src, field] {
        std::vector<Object*> objs;
        for (const auto& p : paths) {
            Object* o = p.empty() ? nullptr : ResolveObjectPath(self, root, p);
            if (!p.empty() && !o)
                throw FieldError(src + ": field '" + field + "' names no object at '" + p + "'");
            objs.push_back(o);
        }
        set(objs);
    });
}

void FieldReader::Field(std::string_view name, Handle<Object>& h) {
    // Captures the handle by reference: the component holding it must not move or be destroyed
    // before the resolvers run.
    Reference(name, [&h](Object* o) { h = o; });
}
void FieldReader::Field(std::string_view name, std::vector<Handle<Object>>& list) {
    References(name, [&list](std::vector<Object*> objs) {
        list.clear();
        for (Object* o : objs) list.emplace_back(o);
    });
}

void FieldReader::Record(std::string_view name, const std::function<void(FieldReader&)>& read) {
    const Data* d = Take(name);
    if (!d) return;
    if (!d->IsObject()) Fail(name, "must be an object");
    // The nested reader keeps self and root, so paths inside a record are relative to the same
    // object as those outside. Its source grows with the name, so an error deep inside reads like
    // "file (weapon)".
    FieldReader sub(*d, source_ + " (" + std::string(name) + ")", self_, root_);
    // Without this, references queued in the record would sit in the nested reader's own list and
    // vanish with it.
    sub.resolvers_ = resolvers_;
    read(sub);
    // The nested reader ends here, so this is the place to catch a misspelled key; the outer
    // Unread sees just the record's own name.
    if (auto unread = sub.Unread(); !unread.empty()) sub.Fail(unread.front(), "is not a known field");
}

// Calls readEach once per entry, in order, with a new reader each time, so a field missing from
// one entry does not pick up a value from the one before. An absent field and an empty list both
// give no calls, and clearing the target is up to the caller.
void FieldReader::Records(std::string_view name, const std::function<void(FieldReader&)>& readEach) {
    const Data* d = Take(name);
    if (!d) return;
    if (!d->IsArray()) Fail(name, "must be a list of objects");
    for (std::size_t i = 0; i < d->size(); ++i) {
        if (!(*d)[i].IsObject()) Fail(name, "must be a list of objects");
        FieldReader sub((*d)[i], source_ + " (" + std::string(name) + "[" + std::to_string(i) + "])",
                        self_, root_);
        sub.resolvers_ = resolvers_;
        readEach(sub);
        if (auto unread = sub.Unread(); !unread.empty()) sub.Fail(unread.front(), "is not a known field");
    }
}

std::vector<std::string> FieldReader::Unread() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : fields_.Members()) {
        // The key "type" is never reported, so a reader need not ask for it.
        if (k == "type") continue;
        if (std::find(read_.begin(), read_.end(), k) == read_.end()) out.push_back(k);
    }
    return out;
}

bool ParseHexColor(std::string_view s, Color& out) {
    // The length test comes first, so s[0] exists even for empty text.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // After this every HexDigit result is 0 to 15, and the -1 for other characters cannot enter
    // the sum below.
    if (!std::all_of(s.begin() + 1, s.end(), [](char c) { return HexDigit(c) >= 0; })) return false;
    auto hex = [&](std::size_t i) {
        return static_cast<float>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])) / 255.0f;
    };
    // "#ff8000" gives 255/255 = 1.0, 128/255 = about 0.502 and 0, with alpha 1.0 because there is
    // no fourth pair. The output is written only on success.
    out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    return true;
}

// Walks the path one part at a time. From self, "../Shield/icon" goes to the parent, then its
// child Shield, then that one's child icon. If a step gives null the loop stops and null is
// returned. Empty parts and "." stay in place, so "a//b" equals "a/b" and "a/" equals "a".
Object* ResolveObjectPath(Object* self, Object* root, std::string_view path) {
    if (path.empty()) return nullptr;
    if (path == ".") return self;
    Object* start = self;
    if (path.front() == '/') {
        // A path of just "/" is the root itself, which is returned once the slash is removed.
        start = root ? root : self->Root();
        path.remove_prefix(1);
        if (path.empty()) return start;
    }
    // Find follows "a/b" down and ".." up; a name that is missing gives none.
    Object* cur = start;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part == "..")
            cur = cur->parent();
        else if (!part.empty() && part != ".")
            cur = cur->FindChild(part);
        // No slash left means this was the last part. The test must come before remove_prefix,
        // since npos + 1 wraps to 0 and the same part would be walked again without end.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur;
}

namespace {
// The map is made on first use because components register from static objects in other source
// files, and C++ does not fix the order in which those are set up. A plain global map might not
// exist yet when the first one registers.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> f;
    return f;
}
}  // namespace

// A later registration under the same name replaces the earlier one.
void ComponentRegistry::Register(std::string name, Factory factory) {
    Factories()[std::move(name)] = std::move(factory);
}
bool ComponentRegistry::Has(std::string_view name) { return Factories().count(name) > 0; }
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name, std::string_view source) {
    auto it = Factories().find(name);
    if (it == Factories().end())
        throw FieldError(std::string(source) + ": unknown component kind '" + std::string(name) + "'");
    // Each call makes a new component, owned by the caller.
    return it->second();
}
// Names come out sorted, as the map keeps them, whatever the order of registration.
std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Factories()) out.push_back(k);
    return out;
}

}  // namespace eng
