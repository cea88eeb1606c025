#pragma once
// Component fields from templates, and the registry of component kinds.
//
//   void Unit::Read(eng::FieldReader& f) {
//       f.Field("defaultPlayerId", defaultPlayerId);
//       f.Field("body", body);            // Handle<Object>: a path below the object, "." itself
//       f.Field("sprite", sprite);        // Handle<T>: the T component on the object at the path
//       f.Field("deathEffect", deathFx);  // TemplateRef: another template by name
//   }
//
// A field of the wrong type or one that the component does not read is an error naming the file.
// Every number must be finite and within ±FieldReader::kMaxMagnitude; a component gives a field a
// tighter range where the engine needs one (a mass above 0, a damping not below 0), so that no
// number from a file reaches Box2D or the renderer in a form they cannot take.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/data.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {

class Object;
class Component;

// A template named by another template or a component field; empty means none.
struct TemplateRef {
    std::string name;
    TemplateRef() = default;
    TemplateRef(std::string n) : name(std::move(n)) {}
    TemplateRef(const char* n) : name(n) {}
    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bounds a numeric field's value must lie in, both included.
struct NumberRange {
    double min, max;
};

class FieldReader {
public:
    static constexpr double kMaxMagnitude = 1e6;
    static constexpr NumberRange kAny{-kMaxMagnitude, kMaxMagnitude};
    static constexpr NumberRange kNotNegative{0, kMaxMagnitude};

    // `fields` is the component's entry; `source` names the file for errors.
    FieldReader(const Data& fields, std::string source, Object* self, Object* root = nullptr);

    bool Has(std::string_view name) const;
    const Data& Raw(std::string_view name);  // marks the field as read
    const std::string& source() const { return source_; }

    // Whole numbers keep to the same bounds: sums and products of a few stay within an int.
    void Field(std::string_view name, int& v, NumberRange range = kAny);
    void Field(std::string_view name, float& v, NumberRange range = kAny);
    void Field(std::string_view name, double& v, NumberRange range = kAny);
    void Field(std::string_view name, bool& v);
    void Field(std::string_view name, std::string& v);
    void Field(std::string_view name, Vec2& v, NumberRange range = kAny);
    void Field(std::string_view name, Vec3& v, NumberRange range = kAny);
    void Field(std::string_view name, Color& v);
    void Field(std::string_view name, TemplateRef& v);
    void Field(std::string_view name, std::vector<int>& v);
    void Field(std::string_view name, std::vector<float>& v, NumberRange range = kAny);
    void Field(std::string_view name, std::vector<std::string>& v);
    void Field(std::string_view name, std::vector<TemplateRef>& v);
    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view name, E& e) {
        int v = static_cast<int>(e);
        Field(name, v);
        e = static_cast<E>(v);
    }
    void Field(std::string_view name, Handle<Object>& h);
    void Field(std::string_view name, std::vector<Handle<Object>>& h);
    template <class T>
        requires std::is_base_of_v<Component, T>
    void Field(std::string_view name, Handle<T>& h) {
        Reference(name, [&h](Object* o) { h = o ? o->template GetComponent<T>() : nullptr; });
    }
    template <class T>
        requires std::is_base_of_v<Component, T>
    void Field(std::string_view name, std::vector<Handle<T>>& list) {
        References(name, [&list](std::vector<Object*> objs) {
            list.clear();
            for (Object* o : objs) list.push_back(o ? o->template GetComponent<T>() : nullptr);
        });
    }
    // A nested record or a list of records read with the same kind of reader.
    void Record(std::string_view name, const std::function<void(FieldReader&)>& read);
    void Records(std::string_view name, const std::function<void(FieldReader&)>& readEach);

    // Fields present in the template that no Field call read.
    std::vector<std::string> Unread() const;
    // Object references are resolved once the whole template is built.
    using Resolver = std::function<void()>;
    std::vector<Resolver>& resolvers() { return *resolvers_; }
    void ShareResolvers(std::shared_ptr<std::vector<Resolver>> r) { resolvers_ = std::move(r); }

    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;
    // The value of `d` as a float after checking it is a finite number within `range`; fails
    // naming `field` and the value otherwise. For components that read a field by hand.
    float Number(std::string_view field, const Data& d, NumberRange range = kAny) const;

private:
    void Reference(std::string_view name, std::function<void(Object*)> set);
    void References(std::string_view name, std::function<void(std::vector<Object*>)> set);
    const Data* Take(std::string_view name);

    const Data& fields_;
    std::string source_;
    Object* self_;
    Object* root_;
    std::vector<std::string> read_;
    std::shared_ptr<std::vector<Resolver>> resolvers_;
};

// Reads "#rrggbb" or "#rrggbbaa" (hex digits of either case); false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

// Resolves an object path relative to `self`: "." is self, "a/b" a descendant, ".." the parent,
// a leading "/" starts at `root` (the top of the instantiated template).
Object* ResolveObjectPath(Object* self, Object* root, std::string_view path);

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Register(std::string name, Factory factory);
    static bool Has(std::string_view name);
    // Throws FieldError naming the kind and the file when the kind is unknown.
    static std::unique_ptr<Component> Create(std::string_view name, std::string_view source);
    static std::vector<std::string> Names();
};

// Registers a component kind under its class name at start-up:
//   JIANGHU_COMPONENT(Unit)
template <class T>
struct ComponentRegistration {
    explicit ComponentRegistration(const char* name) {
        ComponentRegistry::Register(name, [] { return std::make_unique<T>(); });
    }
};
#define JIANGHU_COMPONENT(T) \
    static const ::eng::ComponentRegistration<T> jianghu_component_registration_##T(#T)

}  // namespace eng
