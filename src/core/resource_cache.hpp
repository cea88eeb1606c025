#pragma once
// Every object template of the templates folder and every sound of the sounds folder, loaded
// once at first use and instantiated by the object's name. When two templates carry the same
// object name, the first one loaded (in file-name order) wins.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Object;
}

class ResourceCache {
public:
    static ResourceCache& GetInstance();
    // Drops the cache so the next use loads again (tests that change the asset folder).
    static void ResetInstance();

    // A new instance of the template whose object bears this name; a missing name raises an
    // error naming it.
    eng::Object* InstantiateByName(std::string_view name);
    // The same; units and passive skills call this one.
    eng::Object* SpawnByName(std::string_view name) { return InstantiateByName(name); }

    bool HasTemplate(std::string_view name) const;
    // The template (file) name that carries an object name.
    const std::string& TemplateFor(std::string_view name) const;
    bool HasAudio(std::string_view name) const;
    std::vector<std::string> AudioNames() const;

private:
    ResourceCache();
    std::map<std::string, std::string, std::less<>> loadedTemplates_;     // object name → template
    std::map<std::string, std::string, std::less<>> spawnableTemplates_;  // the same entries
    std::map<std::string, std::string, std::less<>> audioClips_;          // sound name → sound asset
    static inline std::unique_ptr<ResourceCache> instance_;
};
