/*
 * Turns asset names into paths, text and parsed JSON below one root folder, and keeps parsed
 * templates and scenes in two maps that last for the whole program. GetTemplate and GetScene share
 * Load, which tries its map first and otherwise goes through Find, Storage::ReadFile and
 * Data::Parse. ReadText and ReadData reach the disk the same way but keep nothing. The maps own
 * their entries, so a reference handed out lasts until that entry is replaced or the maps are
 * cleared.
 */
#include "engine/core/assets.hpp"

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/storage.hpp"

namespace eng {
namespace fs = std::filesystem;
namespace {
fs::path g_root;
std::map<std::string, std::unique_ptr<Template>, std::less<>> g_templates, g_scenes;

std::string Asker(std::string_view askedBy) {
    return askedBy.empty() ? std::string() : " (asked for by " + std::string(askedBy) + ")";
}

// The cache comes before the disk, so an entry added in code wins over a file of the same name. An
// entry is stored only once parsing and the object check have succeeded; a failed load leaves
// nothing behind and the next call tries again.
const Template& Load(std::map<std::string, std::unique_ptr<Template>, std::less<>>& cache,
                     std::string_view folder, std::string_view name, std::string_view askedBy) {
    if (auto it = cache.find(name); it != cache.end()) return *it->second;
    if (name.empty()) throw AssetError("an empty " + std::string(folder) + " name" + Asker(askedBy));
    fs::path p = Assets::Find(folder, name, ".json", askedBy);
    auto text = Storage::ReadFile(p);
    if (!text) throw AssetError("cannot read " + p.string() + Asker(askedBy));
    auto t = std::make_unique<Template>();
    t->name = std::string(name);
    t->source = p.string();
    try {
        t->data = Data::Parse(*text, t->source);
    } catch (const DataError& e) {
        // Parse has already put the source in the message. Only the type changes, so bad JSON
        // reaches callers as the same error as a missing file.
        throw AssetError(e.what());
    }
    if (!t->data.IsObject()) throw AssetError(t->source + ": must hold one JSON object");
    // Taken before the pointer moves into the map. The move changes the owner only, so the
    // Template keeps its address.
    auto& ref = *t;
    cache.emplace(std::string(name), std::move(t));
    return ref;
}
}  // namespace

fs::path Assets::Root() {
    if (!g_root.empty()) return g_root;
    // Read again on each call while no root is set; a variable holding an empty value counts as
    // unset.
    if (const char* e = std::getenv("JIANGHU_ASSETS"); e && *e) return e;
    return JIANGHU_ASSET_DIR;
}

// Entries made in code are dropped too, so add them after setting the root.
void Assets::SetRoot(const fs::path& root) {
    g_root = root;
    ClearCache();
}

const Template& Assets::GetTemplate(std::string_view name, std::string_view askedBy) {
    return Load(g_templates, "templates", name, askedBy);
}
// True for a file says only that it exists; GetTemplate can still throw when its content is bad.
bool Assets::HasTemplate(std::string_view name) {
    return g_templates.count(name) > 0 || Exists("templates", name, ".json");
}
void Assets::AddTemplate(std::string name, Data data) {
    auto t = std::make_unique<Template>();
    t->name = name;
    t->source = "template '" + name + "' (made in code)";
    t->data = std::move(data);
    // Assigning destroys an earlier Template of this name, which ends references to it.
    g_templates[std::move(name)] = std::move(t);
}
const Template& Assets::GetScene(std::string_view name, std::string_view askedBy) {
    return Load(g_scenes, "scenes", name, askedBy);
}
bool Assets::HasScene(std::string_view name) {
    return g_scenes.count(name) > 0 || Exists("scenes", name, ".json");
}
void Assets::AddScene(std::string name, Data data) {
    auto t = std::make_unique<Template>();
    t->name = name;
    t->source = "scene '" + name + "' (made in code)";
    t->data = std::move(data);
    g_scenes[std::move(name)] = std::move(t);
}

fs::path Assets::Find(std::string_view folder, std::string_view name, std::string_view ext,
                      std::string_view askedBy) {
    // Names are plain names under their folder: no way out of the asset tree.
    if (name.find("..") != std::string_view::npos || (!name.empty() && name.front() == '/'))
        throw AssetError("bad asset name '" + std::string(name) + "'" + Asker(askedBy));
    fs::path p = Root() / folder / (std::string(name) + std::string(ext));
    if (!fs::exists(p))
        throw AssetError("missing " + std::string(folder) + " asset '" + std::string(name) + "' (" +
                         p.string() + ")" + Asker(askedBy));
    return p;
}

bool Assets::Exists(std::string_view folder, std::string_view name, std::string_view ext) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    return fs::exists(Root() / folder / (std::string(name) + std::string(ext)));
}

std::string Assets::ReadText(std::string_view folder, std::string_view name, std::string_view ext,
                             std::string_view askedBy) {
    fs::path p = Find(folder, name, ext, askedBy);
    auto t = Storage::ReadFile(p);
    if (!t) throw AssetError("cannot read " + p.string() + Asker(askedBy));
    return *t;
}

// Accepts any JSON value, where Load insists on an object.
Data Assets::ReadData(std::string_view folder, std::string_view name, std::string_view askedBy) {
    std::string text = ReadText(folder, name, ".json", askedBy);
    try {
        return Data::Parse(text, (Root() / folder / (std::string(name) + ".json")).string());
    } catch (const DataError& e) {
        throw AssetError(e.what());
    }
}

void Assets::ClearCache() {
    g_templates.clear();
    g_scenes.clear();
}

}  // namespace eng
