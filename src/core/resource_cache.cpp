/*
 * Scans the asset folders once, in the constructor, and keeps name maps that the later lookups
 * read. Templates are keyed by the name of the object inside them and resolve to the file name,
 * which is what the scene instantiates; sounds map to themselves.
 */
#include "core/resource_cache.hpp"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace fs = std::filesystem;

namespace {
// Asset names of every file with this extension under assets/<folder>, in file-name order.
std::vector<std::string> AssetNames(const char* folder, const char* ext) {
    std::vector<std::string> names;
    fs::path root = eng::Assets::Root() / folder;
    // A missing folder gives an empty list; the directory iterator would throw on it.
    if (!fs::exists(root)) return names;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ext) continue;
        // The file templates/a/b.json becomes "a/b": relative to the folder, without its extension
        // and with forward slashes on every platform.
        fs::path rel = fs::relative(e.path(), root);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    // Directory iteration has no defined order, so sorting is what makes the same template win a
    // shared object name on every machine.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

ResourceCache& ResourceCache::GetInstance() {
    if (!instance_) instance_.reset(new ResourceCache());
    return *instance_;
}

void ResourceCache::ResetInstance() { instance_.reset(); }

ResourceCache::ResourceCache() {
    for (const auto& file : AssetNames("templates", ".json")) {
        const eng::Template& t = eng::Assets::GetTemplate(file, "the resource cache");
        std::string objectName = t.data["name"].GetString(t.name);
        // The first template loaded under a name wins; later ones are skipped.
        if (loadedTemplates_.count(objectName)) continue;
        loadedTemplates_.emplace(objectName, file);
        spawnableTemplates_.emplace(objectName, file);
    }
    for (const auto& sound : AssetNames("sounds", ".json")) audioClips_.emplace(sound, sound);
    eng::Log::Debug("core", "resource cache holds ", loadedTemplates_.size(), " templates and ",
                    audioClips_.size(), " sounds");
}

bool ResourceCache::HasTemplate(std::string_view name) const {
    return spawnableTemplates_.count(name) > 0;
}

const std::string& ResourceCache::TemplateFor(std::string_view name) const {
    auto it = spawnableTemplates_.find(name);
    if (it == spawnableTemplates_.end())
        throw std::out_of_range("no template named '" + std::string(name) + "' in the resource cache");
    // The reference stays valid until ResetInstance, because entries are added only in the
    // constructor.
    return it->second;
}

eng::Object* ResourceCache::InstantiateByName(std::string_view name) {
    const std::string& file = TemplateFor(name);
    eng::Object* o = eng::Scene::Current().Instantiate(file);
    // Set explicitly, so the object bears the requested name whatever name the template file has.
    o->SetName(std::string(name));
    return o;
}

bool ResourceCache::HasAudio(std::string_view name) const { return audioClips_.count(name) > 0; }

std::vector<std::string> ResourceCache::AudioNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : audioClips_) out.push_back(k);
    return out;
}
