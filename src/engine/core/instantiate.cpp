/*
 * Turns parsed data into live objects in three stages: BuildEntry creates objects and components
 * recursively, Finish runs the resolvers the component readers left behind, and AwakeTree is
 * called last. Because of that order, resolvers and Awake run only once the whole tree, or the
 * whole scene, exists. The same code keeps a table of 32 layer names, filled on first use, that
 * turns names into indexes and bit masks.
 */
#include "engine/core/instantiate.hpp"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"

namespace eng {

namespace {
// An object's place, turn and scale: finite and within the range every field of a file keeps
// to, so that no transform carries a value Box2D or the renderer cannot take.
float ReadNumber(const Data& d, const std::string& source, const char* what) {
    if (!d.IsNumber()) throw AssetError(source + ": '" + what + "' must be a number");
    double v = d.AsNumber();
    // isfinite is needed besides the range test, because NaN compares false with everything and
    // would pass it.
    if (!std::isfinite(v) || std::fabs(v) > FieldReader::kMaxMagnitude) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.9g", v);
        throw AssetError(source + ": '" + what + "' must be a number from -" +
                         std::to_string(static_cast<long>(FieldReader::kMaxMagnitude)) + " to " +
                         std::to_string(static_cast<long>(FieldReader::kMaxMagnitude)) + ", not " +
                         shown);
    }
    return static_cast<float>(v);
}

// A single number fills all three axes: 2 gives (2, 2, 2). A pair gets z 0, so [1, 2] gives (1, 2,
// 0).
Vec3 ReadVec(const Data& d, const std::string& source, const char* what) {
    if (d.IsNumber()) {
        float v = ReadNumber(d, source, what);
        return {v, v, v};
    }
    if (!d.IsArray() || d.size() < 2 || d.size() > 3 || !d[0].IsNumber() || !d[1].IsNumber())
        throw AssetError(source + ": '" + what + "' must be [x, y] or [x, y, z]");
    return {ReadNumber(d[0], source, what), ReadNumber(d[1], source, what),
            d.size() == 3 ? ReadNumber(d[2], source, what) : 0.0f};
}

int ReadLayer(const Data& d, const std::string& source) {
    if (d.IsNumber()) {
        int l = d.AsInt();
        if (l < 0 || l >= Layers::Count()) throw AssetError(source + ": layer " + std::to_string(l) + " out of range");
        return l;
    }
    if (d.IsString()) return Layers::FromName(d.AsString());
    throw AssetError(source + ": 'layer' must be a layer name or number");
}

// Only fields present in the entry are touched, so an entry built on a template keeps the
// template's values for the rest.
void ApplyObjectFields(Object* o, const Data& e, const std::string& source, bool scaleFromTemplate) {
    if (e.Has("name")) o->SetName(e["name"].GetString(o->name()));
    if (e.Has("tag")) o->SetTag(e["tag"].GetString(""));
    if (e.Has("layer")) o->SetLayer(ReadLayer(e["layer"], source));
    if (e.Has("position")) o->transform().SetLocalPosition(ReadVec(e["position"], source, "position"));
    if (e.Has("rotation")) {
        o->transform().SetLocalRotation(ReadNumber(e["rotation"], source, "rotation"));
    }
    if (e.Has("scale")) {
        Vec3 s = ReadVec(e["scale"], source, "scale");
        // ReadVec gives a pair z 0, which would flatten the object; here [2, 3] becomes (2, 3, 1).
        if (e["scale"].IsArray() && e["scale"].size() == 2) s.z = 1;
        o->transform().SetLocalScale(s);
    }
    (void)scaleFromTemplate;
}
}  // namespace

Object* Instantiator::BuildEntry(const Data& entry, Object* parent, const std::string& source, int depth) {
    // `depth` grows by one for each template step and each level of children, which stops endless
    // recursion. The top entry is 0, so 33 levels pass and the next one throws.
    if (depth > 32) throw AssetError(source + ": templates nest too deeply (a template includes itself?)");
    if (!entry.IsObject()) throw AssetError(source + ": an object entry must be a JSON object");
    Object* o = nullptr;
    if (entry.Has("template")) {
        if (!entry["template"].IsString()) throw AssetError(source + ": 'template' must be a name");
        const Template& t = Assets::GetTemplate(entry["template"].AsString(), source);
        // The template's own source is passed down, so errors inside it name that source rather
        // than the one using it. Its components and children are complete before the entry's own
        // fields are applied.
        o = BuildEntry(t.data, parent, t.source, depth + 1);
        if (!entry.Has("name")) o->SetName(t.data.Has("name") ? t.data["name"].GetString(t.name) : t.name);
        ApplyObjectFields(o, entry, source, true);
        if (entry.Has("active")) {
            o->activeSelf_ = entry["active"].GetBool(true);
        o->RefreshActiveInHierarchy();
            o->RefreshActiveInHierarchy();
        }
    } else {
        std::string name = entry["name"].GetString("Object");
        o = scene_.NewObject(name, parent, false);
        ApplyObjectFields(o, entry, source, false);
        o->activeSelf_ = entry["active"].GetBool(true);
        o->RefreshActiveInHierarchy();
        const Data& comps = entry["components"];
        if (!comps.IsNull() && !comps.IsArray()) throw AssetError(source + ": 'components' must be a list");
        for (const auto& ce : comps.Elements()) {
            if (!ce.IsObject() || !ce["type"].IsString())
                throw AssetError(source + ": each component needs a \"type\"");
            const std::string& kind = ce["type"].AsString();
            auto c = ComponentRegistry::Create(kind, source);
            Component* raw = c.get();
            // The owner is linked, and `enabled_` set, before Read runs, so Read can rely on both.
            raw->object_ = o;
            FieldReader reader(ce, source + " (" + o->name() + ":" + kind + ")", o, nullptr);
            if (ce.Has("enabled")) raw->enabled_ = ce["enabled"].GetBool(true);
            raw->Read(reader);
            auto unread = reader.Unread();
            // "enabled" is read directly above, not through the reader, so it is taken off the
            // list. Any name still left, such as a misspelled field, fails the build instead of
            // being ignored.
            unread.erase(std::remove(unread.begin(), unread.end(), "enabled"), unread.end());
            if (!unread.empty()) reader.Fail(unread.front(), "is not a field of " + kind);
            // The reader ends with this iteration, so its resolvers move to the instantiator to
            // outlive it.
            for (auto& r : reader.resolvers()) resolvers_.push_back(std::move(r));
            o->components_.push_back(std::move(c));
            o->found_.clear();
            scene_.Register(raw);
        }
    }
    // Runs for both branches, so a template entry's own children are built after the template's.
    const Data& kids = entry["children"];
    if (!kids.IsNull() && !kids.IsArray()) throw AssetError(source + ": 'children' must be a list");
    for (const auto& k : kids.Elements()) BuildEntry(k, o, source, depth + 1);
    return o;
}

void Instantiator::Finish(Object* top) {
    (void)top;
    for (auto& r : resolvers_) r();
    // Cleared so that a later build with this instantiator does not run them again.
    resolvers_.clear();
}

Object* Instantiator::Build(const Template& t, Object* parent, const Vec3* position, const float* rotation) {
    Object* top = BuildEntry(t.data, parent, t.source, 0);
    if (!t.data.Has("name")) top->SetName(t.name);
    // A null pointer keeps the value from the data. Both are set before AwakeTree, so Awake sees
    // the final placement.
    if (position) top->transform().SetPosition(*position);
    if (rotation) top->transform().SetRotation(*rotation);
    Finish(top);
    scene_.AwakeTree(top);
    return top;
}

void Instantiator::BuildScene(const Template& scene) {
    const Data& objs = scene.data["objects"];
    if (!objs.IsArray()) throw AssetError(scene.source + ": a scene needs an \"objects\" list");
    std::vector<Object*> tops;
    for (const auto& e : objs.Elements()) tops.push_back(BuildEntry(e, nullptr, scene.source, 0));
    // All top objects are built before any is resolved or awakened, so the first object's Awake
    // already runs with the last one in place.
    Finish(nullptr);
    for (Object* o : tops) scene_.AwakeTree(o);
}

// ---------------------------------------------------------------- Layers

namespace {
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names;
    static std::once_flag once;
    // If reading the file throws, call_once leaves the flag unset and the next call tries again;
    // `assign` then resets the table.
    std::call_once(once, [] {
        names.assign(32, "");
        names[0] = "Default";
        if (Assets::Exists("physics", "layers", ".json")) {
            Data d = Assets::ReadData("physics", "layers");
            const Data& list = d["layers"];
            // The file's first name replaces "Default". Entries past the 32nd are ignored, and
            // slots the file does not list keep their value.
            for (std::size_t i = 0; i < list.size() && i < 32; ++i) names[i] = list[i].GetString("");
        }
    });
    return names;
}
}  // namespace

int Layers::FromName(std::string_view name) {
    auto& names = LayerNames();
    // Unnamed slots are skipped, so an empty name is not found. A duplicate name gives the lowest
    // index.
    for (int i = 0; i < 32; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    throw AssetError("unknown physics layer '" + std::string(name) + "'");
}

const std::string& Layers::Name(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= 32) return none;
    return LayerNames()[layer];
}

int Layers::Mask(std::initializer_list<std::string_view> names) {
    int m = 0;
    // Layers 0 and 3 give 1 | 8 = 9. An unknown name throws.
    for (auto n : names) m |= 1 << FromName(n);
    return m;
}

}  // namespace eng
